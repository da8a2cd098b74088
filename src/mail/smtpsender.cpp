/*
 * Sends one message with a libcurl easy handle and blocks until the transfer has ended.
 * sendMessage builds the recipient list, sets the options and starts the transfer, during which
 * libcurl fetches the text through readMessage. The message, the Upload, the recipient list and
 * the error buffer are not copied, so they must stay alive until curl_easy_perform returns.
 */
#include "mail/smtpsender.h"

#include "support/exceptions.h"

#include <cstring>
#include <curl/curl.h>
#include <memory>

namespace ordexa::mail {

namespace {

// Lumexa waits for the mail program without a time limit, so a silent server must not keep it
// waiting for ever.
constexpr long kConnectTimeoutSeconds = 60;
// Limits the wait for a single server response, not the whole transfer, so a large PDF may take
// longer.
constexpr long kResponseTimeoutSeconds = 120;

struct Upload {
    const QByteArray& data;
    qsizetype sent = 0;
};

// Copies the next piece and moves the offset on. With a 65536-byte buffer, 100000 bytes go as
// 65536 and 34464; a further call returns 0, which means the end of the data.
size_t readMessage(char* buffer, size_t size, size_t count, void* userdata) {
    auto* upload = static_cast<Upload*>(userdata);
    const qsizetype length = qMin(qsizetype(size * count), upload->data.size() - upload->sent);
    std::memcpy(buffer, upload->data.constData() + upload->sent, size_t(length));
    upload->sent += length;
    return size_t(length);
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

QByteArray angleAddress(const QString& address) {
    return '<' + address.toLatin1() + '>';
}

} // namespace

void sendMessage(const MailServer& server, const QString& sender, const QStringList& recipients,
                 const QByteArray& message) {
    const QString failure = QStringLiteral("Verzenden via %1 mislukt: ").arg(server.displayText());
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw Exception(failure + QStringLiteral("libcurl kon niet starten"));
    std::unique_ptr<curl_slist, CurlDeleter> rcpt;
    for (const QString& recipient : recipients) {
        curl_slist* appended = curl_slist_append(rcpt.get(), angleAddress(recipient).constData());
        // A failed append leaves the existing list untouched, so rcpt still owns it and frees it
        // when this throws.
        if (!appended)
            throw Exception(failure + QStringLiteral("onvoldoende geheugen"));
        if (!rcpt)
            rcpt.reset(appended); // later appends keep the list's head
    }
    Upload upload{message};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    // libcurl copies string options, so the temporary byte arrays here and for the sender may
    // vanish after the statement.
    curl_easy_setopt(handle, CURLOPT_URL, server.url().toLatin1().constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp");
    // A server that does not offer STARTTLS still gets the mail, over the unencrypted connection.
    curl_easy_setopt(handle, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, angleAddress(sender).constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, kResponseTimeoutSeconds);
    const CURLcode result = curl_easy_perform(handle);
    // errorText holds the details when libcurl has any; when it stayed empty, the general text for
    // the result code is used.
    if (result != CURLE_OK)
        throw Exception(failure +
                        QString::fromLocal8Bit(errorText[0] ? errorText : curl_easy_strerror(result)));
}

} // namespace ordexa::mail
