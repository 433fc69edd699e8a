/*
 * Composes a mail with an optional attachment as MIME text and hands it to an SMTP server through
 * libcurl. SmtpClient::send checks the addresses, reads the attachment, has compose build the
 * whole message in memory and uploads it through readMessage while the caller's progress and event
 * functions run. watchReplies notes the server's replies in the same Transfer object that holds
 * the message, and kindOf sorts the outcome from libcurl's code and those replies. The text
 * helpers encode names, subjects, bodies and file names for the wire.
 */
#include "platform/net/smtpclient.h"

#include "platform/net/curltransfer.h"
#include "platform/net/verificaciontls.h"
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

// Control characters below 32 pass as ASCII and only 127 does not, so a caller that must keep them
// out has to handle them itself.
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
    // Looked for before the trim, which would otherwise swallow a line break at either end and
    // accept the text.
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
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        const bool quoted = m.name.size() >= 2 && m.name.startsWith(QLatin1Char('"')) && m.name.endsWith(QLatin1Char('"'));
        if (quoted)
            m.name = m.name.mid(1, m.name.size() - 2);
        // A quote left inside the name would end the quoted string that mailboxHeader writes.
        // Commas and semicolons separate addresses, so they are accepted only in a name that came
        // quoted.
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
    // Exactly one "@" with text on both sides: "@b", "a@", "a@b@c" and a text without any are
    // refused. The message id relies on this for its domain.
    if (at <= 0 || at != m.address.lastIndexOf(QLatin1Char('@')) || at == m.address.size() - 1)
        return std::nullopt;
    return m;
}

QByteArray mailboxHeader(const Mailbox &m)
{
    if (m.name.isEmpty())
        return m.address.toUtf8();
    QByteArray name;
    // Encoded words are not recognised inside quotes, so such a name goes out bare, while an ASCII
    // one is quoted and only its backslashes need escaping.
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
    // A value that encodedWords has already folded is left as it is.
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
    // Room for whole lines of 76 characters plus CR LF, rounded up: 100 characters of base64
    // reserve 2 * 78 = 156 bytes, of which 78 + 26 = 104 are written. The truncate at the end
    // drops the rest; empty data gives an empty result.
    QByteArray out((b.size() + 75) / 76 * 78, Qt::Uninitialized);
    char *p = out.data();
    for (qsizetype i = 0; i < b.size(); i += 76) {
        const qsizetype n = qMin<qsizetype>(76, b.size() - i);
        memcpy(p, b.constData() + i, size_t(n));
        p += n;
        *p++ = '\r';
        *p++ = '\n';
    }
    out.truncate(p - out.constData());
    return out;
}

// A text as RFC 2047 encoded words of at most `bytes` bytes of UTF-8 each, never splitting a
// character, one word per line after the first; CR, LF and control characters become blanks.
QByteArray encodedWords(const QString &text, qsizetype bytes)
{
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // The blank after the break marks a folded line, and readers drop it between two encoded
        // words, so the pieces join without a gap.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        // Both halves of a surrogate pair are converted together; apart they would not give the
        // character's UTF-8 bytes.
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            one += text[++i];
        const QByteArray b = (isControl(one[0]) ? QStringLiteral(" ") : one).toUtf8();
        // The word is closed before the character that would overflow it, so a character's bytes
        // stay in one word.
        if (chunk.size() + b.size() > bytes)
            flush();
        chunk += b;
    }
    flush();
    return out;
}

// The file name parameter of a MIME header with its separator: "; " and the name quoted when
// it is a simple ASCII name; otherwise, each on a line of its own, twice: as encoded words in
// quotes, which older mail programs read, and in the RFC 2231 form, which newer ones prefer,
// split into numbered pieces when long. Every line stays within 78 characters.
QByteArray fileParameter(const char *key, const QString &value)
{
    // A quote or backslash would need escaping inside the quotes, so such a name takes the encoded
    // form although it is ASCII.
    if (isAscii(value) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\\'))) {
        QString v = value;
        for (QChar &c : v)
            if (isControl(c))
                c = QLatin1Char('_');
        return "; " + QByteArray(key) + "=\"" + v.toLatin1() + '"';
    }
    // 36 bytes make 48 characters of base64: " filename=\"=?UTF-8?B?...?=\";" fits a line.
    QByteArray out = ";\r\n " + QByteArray(key) + "=\"" + encodedWords(value, 36) + "\";";
    const QByteArray coded = value.toUtf8().toPercentEncoding();
    // The longest case is the first piece: " filename*0*=UTF-8''" takes 20 characters, and with 56
    // more and the ";" the line has 77.
    constexpr qsizetype kPieza = 56;
    if (coded.size() <= kPieza)
        return out + "\r\n " + key + "*=UTF-8''" + coded;
    int n = 0;
    for (qsizetype i = 0; i < coded.size(); ++n) {
        qsizetype largo = qMin(kPieza, coded.size() - i);
        // A "%XX" stays whole.
        if (i + largo < coded.size()) {
            // A "%" in last place gives back one character and one in the place before gives back
            // two. Only a full piece is shortened, so at least 54 characters are taken and the
            // loop advances.
            if (coded[i + largo - 1] == '%')
                largo -= 1;
            else if (largo >= 2 && coded[i + largo - 2] == '%')
                largo -= 2;
        }
        // The character set is named in piece 0 only; the later pieces continue its value.
        out += "\r\n " + QByteArray(key) + '*' + QByteArray::number(n) + "*=" + (n == 0 ? "UTF-8''" : "")
            + coded.mid(i, largo);
        i += largo;
        if (i < coded.size())
            out += ';';
    }
    return out;
}

QByteArray contentTypeOf(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? QByteArrayLiteral("application/pdf")
                                                                         : QByteArrayLiteral("application/octet-stream");
}

QString randomHex(int bytes)
{
    QString s;
    // Two digits for each byte, padded so that 7 becomes "07"; the length is therefore fixed at
    // twice `bytes`.
    for (int i = 0; i < bytes; ++i)
        s += QString::number(QRandomGenerator::system()->bounded(256), 16).rightJustified(2, QLatin1Char('0'));
    return s;
}

// The upload of the composed message, and the server's replies kept for a failure's text.
struct Transfer {
    QByteArray data;
    // Both the offset of the next byte to hand over and the figure given to the progress function.
    qsizetype sent = 0;
    QByteArray lastReply;
    // The last refusal (4xx or 5xx) that no later acceptance undid; the reply to QUIT, which
    // follows a refusal, does not.
    QByteArray refusal;
};

size_t readMessage(char *buffer, size_t size, size_t items, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    // Returns 0 once everything is sent, which tells libcurl the upload is over. With 40000 bytes
    // and a buffer of 16384, the calls give 16384, 16384, 7232 and 0.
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
        // A "550" followed by the "221" of QUIT keeps the 550, whereas a "535" followed by a "235"
        // is cleared.
        if (t->lastReply.startsWith('4') || t->lastReply.startsWith('5'))
            t->refusal = t->lastReply;
        else if (!t->lastReply.startsWith("221"))
            t->refusal.clear();
    }
    // libcurl expects 0 from this callback whatever it did with the data.
    return 0;
}

void globalInit()
{
    // Callers arriving together on several threads wait for the one that runs the initialisation,
    // so none goes on with libcurl half set up.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};
// Kept apart from CurlDeleter because libcurl's usual headers declare both CURL and CURLM as void,
// and two overloads would have the same signature.
struct MultiDeleter {
    void operator()(CURLM *m) const { curl_multi_cleanup(m); }
};

// The server's reply code ("552" of "552 5.3.4 ..."), 0 when the text holds none.
int replyCode(const QByteArray &reply)
{
    bool ok = false;
    const int n = reply.left(3).toInt(&ok);
    // The length test refuses a text such as "55", which converts to a number but is no full code.
    return ok && reply.size() >= 3 ? n : 0;
}

// What kind of failure a transfer ended with, from libcurl's code and the server's last reply.
SmtpResult::Kind kindOf(CURLcode code, const QByteArray &lastReply, const QByteArray &refusal)
{
    const int reply = replyCode(refusal);
    // Codes that name their cause are settled first. The others are too general, so the server's
    // refusal is asked before they are read as a lost connection: CURLE_SEND_ERROR with a "550" is
    // Refused, and without a refusal it is ConnectionLost.
    switch (code) {
    case CURLE_OK:
        return SmtpResult::Sent;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return SmtpResult::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:
        // No answer yet is no connection; a stall in the middle is a connection lost.
        return lastReply.isEmpty() ? SmtpResult::NoConnection : SmtpResult::ConnectionLost;
    case CURLE_LOGIN_DENIED:
        return SmtpResult::LoginRefused;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return SmtpResult::CertificateRefused;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
        return SmtpResult::NoTls;
    case CURLE_FILESIZE_EXCEEDED:
        return SmtpResult::TooLarge;
    default:
        break;
    }
    // Position 4 is where the enhanced status follows the code, so "554 5.3.4 ..." counts as too
    // large just like a plain 552.
    if (reply == 552 || refusal.mid(4, 5) == "5.3.4")
        return SmtpResult::TooLarge;
    if (reply >= 400)
        return SmtpResult::Refused;
    switch (code) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
        return SmtpResult::ConnectionLost;
    default:
        return SmtpResult::Failed;
    }
}

} // namespace

std::optional<QString> mailboxAddress(const QString &text)
{
    const std::optional<Mailbox> m = parseMailbox(text);
    return m ? std::optional<QString>(m->address) : std::nullopt;
}

QString rfc5322Date(const QDateTime &date)
{
    // The C locale gives English day and month names whatever language the program runs in.
    const QLocale c = QLocale::c();
    // The sign is written apart and the rest taken as absolute: -12600 seconds are -210 minutes,
    // which become "-0330".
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
    // Breaks become blanks first, so that a subject of two lines can still go out plain and cannot
    // start another header line.
    for (QChar &c : t)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    bool plain = true;
    // Any other control character, a tab included, sends the text through encodedWords, which
    // writes it as a blank.
    for (const QChar c : t)
        if (c.unicode() > 126 || isControl(c))
            plain = false;
    if (plain)
        return t.toLatin1();
    // 45 bytes make 60 characters of base64, and the 12 of the marks bring a word to 72, under the
    // 75 that RFC 2047 allows.
    return encodedWords(t, 45);
}

QByteArray quotedPrintable(const QString &text)
{
    QString t = text;
    // The pair is replaced before the single CR; the other way round, one CR LF would turn into
    // two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    QByteArray out;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QByteArray bytes = lines[l].toUtf8();
        QByteArray line;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            // A blank or tab at the end of a line is written as "=20" or "=09", since mail systems
            // may strip it there.
            const bool last = i == bytes.size() - 1;
            QByteArray token;
            if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last))
                token = QByteArray(1, char(b));
            else
                token = '=' + QByteArray::number(b, 16).toUpper().rightJustified(2, '0');
            // The line is broken before a token that does not fit, so "=C3" is never split; 75
            // characters and the closing "=" make the 76 allowed.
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
        // The last line gets no break here; compose adds it.
        if (l + 1 < lines.size())
            out += kCrLf;
    }
    return out;
}

QByteArray SmtpClient::compose(const SmtpMessage &message, const QDateTime &date, const QString &messageId,
                               const QByteArray &attachmentData)
{
    // A text that does not parse is used whole as the address. send has refused such texts
    // already, so this concerns only direct calls of compose.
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
    // The "=_" cannot occur in either part: quoted-printable follows "=" with hex digits or a line
    // break, and base64 has no "_". The delimiter is therefore never mistaken for content.
    const QByteArray boundary = "=_zvk_" + randomHex(12).toLatin1();
    // Only the last part of the path goes into the message, not the folders of this computer.
    const QString fileName = QFileInfo(message.attachment).fileName();
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + kCrLf + kCrLf;
    m += "--" + boundary + kCrLf + textHeaders + kCrLf + body;
    m += "--" + boundary + kCrLf;
    m += "Content-Type: " + contentTypeOf(fileName) + fileParameter("name", fileName) + kCrLf;
    m += "Content-Transfer-Encoding: base64" + kCrLf;
    m += "Content-Disposition: attachment" + fileParameter("filename", fileName) + kCrLf + kCrLf;
    m += base64Lines(attachmentData);
    // The two dashes after the boundary close the multipart; without them a reader would expect
    // another part.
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
        // A folder is refused by the isFile test, before an attempt to open it.
        if (!QFileInfo(message.attachment).isFile() || !f.open(QIODevice::ReadOnly)) {
            result.description = QStringLiteral("No se ha podido leer el archivo adjunto");
            return result;
        }
        attachment = f.readAll();
    }
    Transfer transfer;
    transfer.data = compose(message, ui::now(), randomHex(16) + QLatin1Char('@') + from->address.section(QLatin1Char('@'), 1),
                            attachment);
    // The message already holds the data in base64, so the raw copy is released before the
    // transfer.
    attachment.clear();
    const auto duringTransfer = [&] {
        if (progress)
            progress(transfer.sent, transfer.data.size());
        if (events)
            events();
    };
    // Reports 0 bytes sent before the connection starts, so the caller can show the total at once.
    duringTransfer();

    globalInit();
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.description = QStringLiteral("No se ha podido iniciar la conexión");
        return result;
    }
    CURL *c = curl.get();
    // Port 465 speaks TLS from the first byte and needs "smtps". Any other port starts in plain
    // SMTP and is upgraded: with `ssl` on port 587 the upgrade is required, without `ssl` it is
    // used when offered.
    const bool implicitTls = server.ssl && server.port == 465;
    QString host = server.host.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
                               .arg(server.port).toUtf8();
    char errors[CURL_ERROR_SIZE] = {};
    const QByteArray mailFrom = '<' + from->address.toUtf8() + '>';
    // libcurl keeps a pointer to this list and does not copy it, so it must live until the
    // transfer has ended.
    const std::unique_ptr<curl_slist, CurlDeleter> recipients(
        curl_slist_append(nullptr, ('<' + to->address.toUtf8() + '>').constData()));
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(server.stallSeconds));
    if (!implicitTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(server.ssl ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    QString motivoFichero;
    if (!verificarCertificado(c, server.caFile, &motivoFichero)) {
        result.kind = SmtpResult::CertificateRefused;
        result.certificate = motivoFichero;
        result.description = motivoFichero;
        return result;
    }
    if (server.authenticate) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    // Together with the recipients this makes libcurl send a mail; without it the request would be
    // a mere command.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
    // Knowing the size, libcurl can announce it with the sender, and a server that supports this
    // can refuse a message too large before it is uploaded.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(transfer.data.size()));
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, watchReplies);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L); // to the reply watcher only

    // Through the multi interface, so that the events run while the message goes.
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    const ResultadoTransferencia t =
        multi ? realizarTransferencia(multi.get(), c, nullptr, duringTransfer) : ResultadoTransferencia{};
    // An unfinished result still carries CURLE_OK, its initial value, so `codigo` alone would pass
    // for a mail sent.
    const CURLcode code = t.terminada ? t.codigo : CURLE_FAILED_INIT;
    // The loop ends without running the events after its last step, so the final count is reported
    // here.
    if (t.terminada && progress)
        progress(transfer.sent, transfer.data.size());
    result.code = int(code);
    // After a refusal the last reply is often only the farewell, so the refusal comes first.
    result.reply = QString::fromUtf8(transfer.refusal.isEmpty() ? transfer.lastReply : transfer.refusal);
    result.kind = kindOf(code, transfer.lastReply, transfer.refusal);
    if (result.kind == SmtpResult::Sent)
        return result;
    if (result.kind == SmtpResult::CertificateRefused)
        result.certificate = motivoRechazoCertificado(c, code, errors, server.host.trimmed());
    result.description = QString::fromUtf8(curl_easy_strerror(code));
    // libcurl's own detail is added only when it says more than the general text, and the server's
    // reply follows in brackets.
    if (*errors && QString::fromUtf8(errors) != result.description)
        result.description += QStringLiteral(": ") + QString::fromUtf8(errors).trimmed();
    if (!result.reply.isEmpty())
        result.description += QStringLiteral(" (") + result.reply + QLatin1Char(')');
    return result;
}

} // namespace net
