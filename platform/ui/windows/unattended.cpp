/*
 * Answers message boxes from a list in the environment, so that a whole program can run with
 * nobody at the screen. The words of the variable become a queue of results once, at installation,
 * and the service installed here takes one from the front for each box. Once the queue is empty, a
 * box is handed on to the Qt service that the object holds.
 */
#include "platform/ui/windows/unattended.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/windows/qtservices.h"

#include <QLoggingCategory>
#include <QStringList>
#include <deque>
#include <memory>

Q_LOGGING_CATEGORY(lcUnattended, "zvk.ui")

namespace ui {

namespace {
std::optional<MsgBoxResult> answerOf(const QString &word)
{
    const QString w = word.trimmed().toLower();
    // The accented form needs QStringLiteral: QLatin1String would read its UTF-8 bytes one by one
    // as characters and never match.
    if (w == QLatin1String("si") || w == QStringLiteral("sí") || w == QLatin1String("yes"))
        return vbYes;
    if (w == QLatin1String("no"))
        return vbNo;
    if (w == QLatin1String("aceptar") || w == QLatin1String("ok"))
        return vbOK;
    if (w == QLatin1String("cancelar") || w == QLatin1String("cancel"))
        return vbCancel;
    if (w == QLatin1String("anular") || w == QLatin1String("abort"))
        return vbAbort;
    if (w == QLatin1String("reintentar") || w == QLatin1String("retry"))
        return vbRetry;
    if (w == QLatin1String("omitir") || w == QLatin1String("ignore"))
        return vbIgnore;
    return std::nullopt;
}

class UnattendedMessageBoxes final : public MessageBoxService {
public:
    explicit UnattendedMessageBoxes(std::deque<MsgBoxResult> answers) : answers_(std::move(answers)) {}

    MsgBoxResult show(const MessageBoxRequest &request) override
    {
        QString flat = request.text;
        flat.replace(QLatin1Char('\n'), QLatin1String(" | "));
        qCInfo(lcUnattended).noquote() << "box [" + request.title + "]" << flat;
        // The answer is not compared with the buttons of the request, so the list has to follow
        // the order of the boxes.
        if (answers_.empty())
            return shown_.show(request);
        const MsgBoxResult r = answers_.front();
        answers_.pop_front();
        return r;
    }

private:
    std::deque<MsgBoxResult> answers_;
    QtMessageBoxService shown_;
};
} // namespace

void installUnattendedAnswers()
{
    if (!qEnvironmentVariableIsSet("ZVK_MSGBOX_ANSWERS"))
        return;
    std::deque<MsgBoxResult> answers;
    const QStringList words = qEnvironmentVariable("ZVK_MSGBOX_ANSWERS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &w : words) {
        // A word that is not recognised takes no place in the queue: "si,quizá,no" gives vbYes,
        // then vbNo.
        if (const auto a = answerOf(w))
            answers.push_back(*a);
    }
    Service<MessageBoxService>::install(std::make_unique<UnattendedMessageBoxes>(std::move(answers)));
}

} // namespace ui
