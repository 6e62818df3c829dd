#include "backend/web_request.h"

#include <stdexcept>

#include "engine/net/http_request.h"
#include "engine/net/web_form.h"
#include "toolkit/drune_log.h"

namespace cf {

namespace {

/// Rejects at once what cannot go out: a URL that lost its address.
std::optional<std::runtime_error> Refusal(const std::string& url) {
  if (url.find("://") == std::string::npos)
    return std::runtime_error("No address to send to: \"" + url +
                              "\" (is its address left empty in the settings?)");
  return std::nullopt;
}

/// The reply parsed as JSON; null for an empty one. Throws when it is no JSON.
JSONPtr ParseReply(const std::string& url, const std::string& body) {
  if (body.find_first_not_of(" \t\r\n") == std::string::npos) return nullptr;
  try {
    return JSONNode::Parse(body);
  } catch (const JSONParseError& error) {
    throw std::runtime_error("The reply from " + url + " is no JSON: " + error.what());
  }
}

WebForm FormOf(const std::shared_ptr<JSONObject>& parameters, const std::optional<FormFile>& file) {
  WebForm form;
  if (file) {
    const std::vector<uint8_t> none;
    const std::vector<uint8_t>& bytes = file->Bytes ? *file->Bytes : none;
    form.AddBinaryData("file", std::string(bytes.begin(), bytes.end()), file->Name, file->MimeType);
  }
  if (parameters)
    for (const auto& [key, value] : parameters->Entries()) form.AddField(key, value->Value());
  if (!parameters || parameters->Count() == 0) form.AddField("Fill", "Empty");
  return form;
}

}  // namespace

Promise<JSONPtr> WebRequest::PostRequest(const std::string& url,
                                         const std::shared_ptr<JSONObject>& parameters,
                                         int requestTimeout, const std::optional<FormFile>& file) {
  if (auto refused = Refusal(url)) return Promise<JSONPtr>::Rejected(*refused);
  std::optional<HttpRequest> request;
  try {
    request = HttpRequest::Post(url, FormOf(parameters, file));
  } catch (const std::invalid_argument& error) {
    return Promise<JSONPtr>::Rejected(error);
  }
  request->SetTimeout(requestTimeout);
  return request->Send().Then([url](const HttpResponse& response) {
    if (!response.error.empty()) throw std::runtime_error(response.error);
    return ParseReply(url, response.body);
  });
}

Promise<JSONPtr> WebRequest::GetRequest(const std::string& url) {
  if (auto refused = Refusal(url)) return Promise<JSONPtr>::Rejected(*refused);
  return HttpRequest::Get(url).Send().Then([url](const HttpResponse& response) {
    if (response.networkError) {
      DruneLog::Log(response.error);
      throw std::runtime_error(response.error);
    }
    return ParseReply(url, response.body);
  });
}

Promise<std::string> WebRequest::DownloadTextFile(const std::string& url) {
  if (auto refused = Refusal(url)) return Promise<std::string>::Rejected(*refused);
  return HttpRequest::Get(url).Send().Then([](const HttpResponse& response) {
    if (!response.error.empty()) throw std::runtime_error(response.error);
    return response.body;
  });
}

Promise<std::shared_ptr<JSONObject>> WebRequest::DownloadJSON(const std::string& url) {
  return DownloadTextFile(url).Then([url](const std::string& text) {
    DruneLog::Log(DruneLog::LogSource::Web, "Content : " + text);
    JSONPtr parsed;
    try {
      parsed = JSONNode::Parse(text);
    } catch (const JSONParseError&) {
    }
    auto object = std::dynamic_pointer_cast<JSONObject>(parsed);
    if (!object) throw std::runtime_error("Can't parse content at url : " + url);
    return object;
  });
}

std::string WebRequest::BuildQueryString(const std::string& url,
                                         const std::shared_ptr<JSONObject>& queryStrings) {
  std::string query;
  if (queryStrings)
    for (const auto& [key, value] : queryStrings->Entries()) {
      if (!query.empty()) query += '&';
      query += UrlEncode(key) + "=" + UrlEncode(value->Value());
    }
  const size_t mark = url.find('?');
  if (mark == std::string::npos) return url + "?" + query;
  if (mark + 1 == url.size()) return url + query;  // the mark alone: the query follows it
  return url + "&" + query;
}

}  // namespace cf
