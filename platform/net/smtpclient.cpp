#include "platform/net/smtpclient.h"

#include "platform/ui/clock.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace net {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

bool isControl(QChar c) { return c.unicode() < 32 || c.unicode() == 127; }

bool isAscii(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() > 126)
            return false;
    return true;
}

// "Name <address>" split into its parts; a bare address has no name.
struct Mailbox {
    QString name;
    QString address;
};

std::optional<Mailbox> parseMailbox(const QString &text)
{
    for (const QChar c : text)
        if (isControl(c))
            return std::nullopt;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    Mailbox m;
    m.address = t;
    if (t.endsWith(QLatin1Char('>'))) {
        const qsizetype open = t.lastIndexOf(QLatin1Char('<'));
        if (open < 0)
            return std::nullopt;
        m.name = t.left(open).trimmed();
        m.address = t.mid(open + 1, t.size() - open - 2).trimmed();
        const bool quoted = m.name.size() >= 2 && m.name.startsWith(QLatin1Char('"')) && m.name.endsWith(QLatin1Char('"'));
        if (quoted)
            m.name = m.name.mid(1, m.name.size() - 2);
        static const QString forbidden = QStringLiteral("<>@\"");
        static const QString separators = QStringLiteral(",;");
        for (const QChar c : m.name)
            if (forbidden.contains(c) || (!quoted && separators.contains(c)))
                return std::nullopt;
    }
    static const QString notInAddress = QStringLiteral("<>(),;:\"[]\\");
    for (const QChar c : m.address)
        if (c.isSpace() || notInAddress.contains(c))
            return std::nullopt;
    const qsizetype at = m.address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != m.address.lastIndexOf(QLatin1Char('@')) || at == m.address.size() - 1)
        return std::nullopt;
    return m;
}

QByteArray mailboxHeader(const Mailbox &m)
{
    if (m.name.isEmpty())
        return m.address.toUtf8();
    QByteArray name;
    if (!isAscii(m.name)) {
        name = encodeHeaderText(m.name);
    } else {
        QString q = m.name;
        q.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        name = '"' + q.toLatin1() + '"';
    }
    return name + " <" + m.address.toUtf8() + '>';
}

// A header line; an address that would make it longer than 78 characters goes on a folded
// line of its own.
QByteArray header(const char *name, const QByteArray &value)
{
    QByteArray line = QByteArray(name) + ": " + value;
    if (line.size() > 78 && !line.contains("\r\n")) {
        const qsizetype open = line.lastIndexOf(" <");
        if (open > 0)
            line.insert(open, "\r\n"); // the blank starts the folded line
    }
    return line + kCrLf;
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + kCrLf;
    return out;
}

// A parameter of a MIME header: plain when it is a simple ASCII name, RFC 2231 otherwise.
QByteArray fileParameter(const char *key, const QString &value)
{
    if (isAscii(value) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\\'))) {
        QString v = value;
        for (QChar &c : v)
            if (isControl(c))
                c = QLatin1Char('_');
        return QByteArray(key) + "=\"" + v.toLatin1() + '"';
    }
    return QByteArray(key) + "*=UTF-8''" + value.toUtf8().toPercentEncoding();
}

QByteArray contentTypeOf(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? QByteArrayLiteral("application/pdf")
                                                                         : QByteArrayLiteral("application/octet-stream");
}

QString randomHex(int bytes)
{
    QString s;
    for (int i = 0; i < bytes; ++i)
        s += QString::number(QRandomGenerator::system()->bounded(256), 16).rightJustified(2, QLatin1Char('0'));
    return s;
}

// The upload of the composed message, and the server's replies kept for a failure's text.
struct Transfer {
    QByteArray data;
    qsizetype sent = 0;
    QByteArray lastReply;
};

size_t readMessage(char *buffer, size_t size, size_t items, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const qsizetype n = qMin<qsizetype>(qsizetype(size * items), t->data.size() - t->sent);
    memcpy(buffer, t->data.constData() + t->sent, size_t(n));
    t->sent += n;
    return size_t(n);
}

// Only the server's replies are kept; what this side sends (the AUTH exchange among it) is
// neither kept nor written anywhere.
int watchReplies(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type == CURLINFO_HEADER_IN) {
        auto *t = static_cast<Transfer *>(user);
        t->lastReply = QByteArray(data, qsizetype(size)).trimmed();
    }
    return 0;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

} // namespace

std::optional<QString> mailboxAddress(const QString &text)
{
    const std::optional<Mailbox> m = parseMailbox(text);
    return m ? std::optional<QString>(m->address) : std::nullopt;
}

QString rfc5322Date(const QDateTime &date)
{
    const QLocale c = QLocale::c();
    const int offset = date.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return c.toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone;
}

QByteArray encodeHeaderText(const QString &text)
{
    QString t = text;
    for (QChar &c : t)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    bool plain = true;
    for (const QChar c : t)
        if (c.unicode() > 126 || isControl(c))
            plain = false;
    if (plain)
        return t.toLatin1();
    // Encoded words of at most 45 bytes of UTF-8 each, never splitting a character.
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        QString one(t[i]);
        if (t[i].isHighSurrogate() && i + 1 < t.size())
            one += t[++i];
        const QByteArray bytes = (isControl(one[0]) ? QStringLiteral(" ") : one).toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
    }
    flush();
    return out;
}

QByteArray quotedPrintable(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    QByteArray out;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QByteArray bytes = lines[l].toUtf8();
        QByteArray line;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            const bool last = i == bytes.size() - 1;
            QByteArray token;
            if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last))
                token = QByteArray(1, char(b));
            else
                token = '=' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
            if (line.size() + token.size() > 75) {
                out += line + "=\r\n";
                line.clear();
            }
            // A dot that would begin a line is written encoded, whatever the server makes of it.
            if (line.isEmpty() && token == ".")
                token = "=2E";
            line += token;
        }
        out += line;
        if (l + 1 < lines.size())
            out += kCrLf;
    }
    return out;
}

QByteArray SmtpClient::compose(const SmtpMessage &message, const QDateTime &date, const QString &messageId,
                               const QByteArray &attachmentData)
{
    const Mailbox from = parseMailbox(message.from).value_or(Mailbox{{}, message.from});
    const Mailbox to = parseMailbox(message.to).value_or(Mailbox{{}, message.to});
    QByteArray m;
    m += "Date: " + rfc5322Date(date).toLatin1() + kCrLf;
    m += header("From", mailboxHeader(from));
    m += header("To", mailboxHeader(to));
    m += "Subject: " + encodeHeaderText(message.subject) + kCrLf;
    m += "Message-ID: <" + messageId.toUtf8() + '>' + kCrLf;
    if (message.receipt)
        m += header("Disposition-Notification-To", mailboxHeader(from));
    m += "MIME-Version: 1.0" + kCrLf;
    const QByteArray textHeaders = "Content-Type: text/plain; charset=UTF-8" + kCrLf
        + "Content-Transfer-Encoding: quoted-printable" + kCrLf;
    // Every line of a message ends in CR LF, the last one too.
    const QByteArray body = quotedPrintable(message.body) + kCrLf;
    if (message.attachment.isEmpty()) {
        m += textHeaders + kCrLf + body;
        return m;
    }
    const QByteArray boundary = "=_zvk_" + randomHex(12).toLatin1();
    const QString fileName = QFileInfo(message.attachment).fileName();
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + kCrLf + kCrLf;
    m += "--" + boundary + kCrLf + textHeaders + kCrLf + body;
    m += "--" + boundary + kCrLf;
    m += "Content-Type: " + contentTypeOf(fileName) + "; " + fileParameter("name", fileName) + kCrLf;
    m += "Content-Transfer-Encoding: base64" + kCrLf;
    m += "Content-Disposition: attachment; " + fileParameter("filename", fileName) + kCrLf + kCrLf;
    m += base64Lines(attachmentData);
    m += "--" + boundary + "--" + kCrLf;
    return m;
}

SmtpResult SmtpClient::send(const SmtpServer &server, const SmtpMessage &message)
{
    SmtpResult result;
    const std::optional<Mailbox> from = parseMailbox(message.from);
    const std::optional<Mailbox> to = parseMailbox(message.to);
    if (!from || !to) {
        result.description = QStringLiteral("La dirección de correo no es válida");
        return result;
    }
    QByteArray attachment;
    if (!message.attachment.isEmpty()) {
        QFile f(message.attachment);
        if (!QFileInfo(message.attachment).isFile() || !f.open(QIODevice::ReadOnly)) {
            result.description = QStringLiteral("No se ha podido leer el archivo adjunto");
            return result;
        }
        attachment = f.readAll();
    }
    Transfer transfer;
    transfer.data = compose(message, ui::now(), randomHex(16) + QLatin1Char('@') + from->address.section(QLatin1Char('@'), 1),
                            attachment);

    globalInit();
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.description = QStringLiteral("No se ha podido iniciar la conexión");
        return result;
    }
    CURL *c = curl.get();
    const bool implicitTls = server.ssl && server.port == 465;
    QString host = server.host.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
                               .arg(server.port).toUtf8();
    char errors[CURL_ERROR_SIZE] = {};
    const QByteArray mailFrom = '<' + from->address.toUtf8() + '>';
    const std::unique_ptr<curl_slist, CurlDeleter> recipients(
        curl_slist_append(nullptr, ('<' + to->address.toUtf8() + '>').constData()));
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    const QByteArray caFile = server.caFile.toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(server.stallSeconds));
    if (!implicitTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(server.ssl ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        // The extra CA beside the system's store, which stays in use through its folder.
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(c, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    if (server.authenticate) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(transfer.data.size()));
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, watchReplies);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L); // to the reply watcher only

    const CURLcode code = curl_easy_perform(c);
    result.code = int(code);
    switch (code) {
    case CURLE_OK:
        result.kind = SmtpResult::Sent;
        return result;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        result.kind = SmtpResult::NoConnection;
        break;
    case CURLE_LOGIN_DENIED:
        result.kind = SmtpResult::LoginRefused;
        break;
    default:
        result.kind = SmtpResult::Failed;
        break;
    }
    result.description = QString::fromUtf8(curl_easy_strerror(code));
    if (*errors && QString::fromUtf8(errors) != result.description)
        result.description += QStringLiteral(": ") + QString::fromUtf8(errors).trimmed();
    if (!transfer.lastReply.isEmpty())
        result.description += QStringLiteral(" (") + QString::fromUtf8(transfer.lastReply) + QLatin1Char(')');
    return result;
}

} // namespace net
