#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

namespace shell {

// One running copy of a program per user and program folder. The first copy listens on a
// local socket; a later copy hands over to it (the first raises its window) and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `program` names the program ("brenovia"); the program folder comes from fs::programDir().
    explicit SingleInstance(const QString &program, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first copy (it now listens); false when another copy runs and
    // has been asked to come to the front. A socket left by a crashed copy is removed.
    bool claim();

    // The socket name for this user, program and folder.
    QString key() const { return key_; }

signals:
    // A later copy asked this one to come to the front.
    void activationRequested();

private:
    QString key_;
    QLocalServer *server_ = nullptr;
};

} // namespace shell
