#pragma once
// The preview of a laid-out report: one page at a time at a chosen zoom, page navigation,
// printing through the print dialog and export to PDF, workbook or saved report.
#include "platform/report/document.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace report {

class PreviewWidget : public QWidget {
    Q_OBJECT
public:
    enum Fit { FitNone, FitWidth, FitPage };

    explicit PreviewWidget(QWidget *parent = nullptr);
    ~PreviewWidget() override;

    void setDocument(Document doc);
    const Document &document() const { return doc_; }
    bool hasDocument() const { return !doc_.pages.empty(); }

    int currentPage() const { return page_; } // 0-based
    void setCurrentPage(int page);
    double zoom() const { return zoom_; }     // 1.0 is the page's real size on screen
    void setZoom(double zoom);
    void setFit(Fit fit);
    Fit fit() const { return fit_; }

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // Print dialog, then the printer; a failure is shown in a message box.
    void printReport();
    // Save dialog, then the file in the format its extension names (.pdf, .xlsx, .rpt).
    void exportReport();

signals:
    void pageChanged(int page);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class PageView;
    void refresh();
    void applyFit();
    Document doc_;
    int page_ = 0;
    double zoom_ = 1.0;
    Fit fit_ = FitWidth;
    bool fitting_ = false;
    PageView *view_;
    QScrollArea *scroll_;
    QLabel *pageLabel_;
    QComboBox *zoomBox_;
    QToolButton *first_, *previous_, *next_, *last_, *print_, *export_;
};

} // namespace report
