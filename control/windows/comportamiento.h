#pragma once
// The property page of the control at design time: the label (caption, position, text
// alignment, lateral width) and the data (type, length, admitted range, optional). It reads
// from the first of the controls selected in the designer and writes to all of them.
#include <QList>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace velnod {

class Velnod;

class Comportamiento : public QWidget {
    Q_OBJECT
public:
    explicit Comportamiento(QWidget *parent = nullptr);

    // The selection in the designer changed (also when the page opens).
    void setSelectedControls(const QList<Velnod *> &controls);
    // Writes the fields to the selected controls through their setters; a setter's refusal
    // is thrown as its PropertyError (error 13 for a length or width that is no number).
    void apply();
    // The page was changed since it was loaded or applied (the designer enables Apply).
    bool changed() const { return changed_; }
    void setChanged(bool changed) { changed_ = changed; }

    QGroupBox *Frame1;
    QLabel *lblCaption;
    QLineEdit *txtCaption;
    QLabel *Label1;
    QComboBox *cboAlign;
    QLabel *Label2;
    QComboBox *cboAlignment;
    QLabel *lblLabelWidth;
    QLineEdit *txtLabelWidth;
    QLabel *lblDataType;
    QComboBox *cboDataType;
    QLabel *lblLength;
    QLineEdit *txtLength;
    QGroupBox *frmDataRange;
    std::array<QRadioButton *, 4> OptDataRange;
    QCheckBox *chkDataOptional;

signals:
    void Changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markChanged();
    void dataTypeChosen(int index);

    QList<Velnod *> controls_;
    bool changed_ = false;
};

} // namespace velnod
