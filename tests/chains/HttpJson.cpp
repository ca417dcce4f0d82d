#include "chains/HttpJson.h"

#include "chains/SpinUntil.h"

#include <QJsonDocument>

#include <curl/curl.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace velkor::test {

namespace {

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

}  // namespace

HttpReply SendHttp(const QString& url, const QByteArray& method, const QByteArray& body, const QByteArray& contentType,
                   int timeoutMs) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        throw std::runtime_error("curl_easy_init failed");
    }
    const std::string target = url.toStdString();
    const std::string verb = method.toStdString();
    std::string reply;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, ("Content-Type: " + contentType.toStdString()).c_str()), curl_slist_free_all);
    curl_easy_setopt(curl.get(), CURLOPT_URL, target.c_str());
    if (verb == "GET") {
        curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        if (verb != "POST") {
            curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, verb.c_str());
        }
    }
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(ScaledTimeout(timeoutMs)));
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
    const CURLcode rc = curl_easy_perform(curl.get());
    if (rc != CURLE_OK) {
        throw std::runtime_error(verb + " failed: " + std::string(curl_easy_strerror(rc)));
    }
    HttpReply answer;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    const char* type = nullptr;
    if (curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr) {
        answer.content_type = type;
    }
    answer.body = QByteArray::fromStdString(reply);
    return answer;
}

QByteArray PostBody(const QString& url, const QByteArray& body, int timeoutMs) {
    return SendHttp(url, "POST", body, "application/json", timeoutMs).body;
}

QJsonObject PostJson(const QString& url, const QJsonObject& body, int timeoutMs) {
    const QByteArray reply = PostBody(url, QJsonDocument(body).toJson(QJsonDocument::Compact), timeoutMs);
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    if (!doc.isObject()) {
        throw std::runtime_error("reply is no JSON object: " + reply.left(300).toStdString());
    }
    return doc.object();
}

QJsonValue JsonRpcCall(const QString& url, const QString& method, const QJsonValue& params, int timeoutMs) {
    const QJsonObject reply = PostJson(
        url, QJsonObject{{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", params}}, timeoutMs);
    const QJsonValue error = reply.value("error");
    if (error.isObject()) {
        throw std::runtime_error(method.toStdString() + ": " + error.toObject().value("message").toString().toStdString());
    }
    return reply.value("result");
}

}  // namespace velkor::test
