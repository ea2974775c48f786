// The promotion feed as the server's bytes: the XML answer, the two values the Shell takes
// from it, and the picture address and store link they become. Whatever the server sends,
// only values of the allowed shapes get through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/StoreLinks.hpp"
#include "platform/services/Web.hpp"
#include "shell/PromoFeed.hpp"

using namespace dulcora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    WebOutcome ok;
    ok.status = 200;
    XmlAnswer answer = xmlAnswerFrom(ok, body, WebLimits{});
    if (!answer.outcome.ok() || !answer.document) return 0;
    pugi::xml_node root = answer.document->document_element();
    PromoFeed feed = readPromoFeed(root.child("gTitle").text().get(), root.child("gId").text().get());
    if (!feed.gTitle.empty() && !isPictureName(feed.gTitle)) std::abort();
    if (feed.gTitle.empty() || feed.gId.empty()) return 0;
    std::string url = promoPictureUrl("http://127.0.0.1/", feed.gTitle);
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '\\') std::abort();
    std::string link = storeLinkFor(feed.gId);
    for (char c : link)
        if (static_cast<unsigned char>(c) <= ' ' || c == ';' || c == '&' || c == '|' || c == '`') std::abort();
    return 0;
}
