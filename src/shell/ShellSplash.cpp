// The splash, the launch ping, the promotion feed and its two pictures, the
// promotion button and the dialog's picture slot.
#include "platform/services/StoreLinks.hpp"
#include "shell/PromoFeed.hpp"
#include "shell/Shell.hpp"

namespace dulcora {

namespace {

constexpr double kPictureWindow = 120; // the slots' picture window, 0..120 from their origin

} // namespace

// Frame 16.
void Shell::enterSplash() {
    loadPage(m_link);
    ClipPtr logo = named("logo");
    ClipPtr dots = named("dots");
    if (logo) logo->setAlpha(0);
    tweenTo(dots, {{TweenProp::Rotation, 120}}, 1.5, Easing::QuintOut);
    tweenTo(logo, {{TweenProp::Alpha, 1}}, 1.4, Easing::QuintOut);
    m_gImg.reset();
    m_mvImg.reset();
    m_gImgLoaded = false;
    m_mvImgLoaded = false;
    std::weak_ptr<ActionHost> alive = m_self;
    const std::string& server = m_platform.settings.promoServer;
    if (m_platform.web && !server.empty())
        m_platform.web->getXml(server + "mobile/dulcora.xml", [this, alive](const XmlAnswer& a) {
            if (!alive.expired()) xmlLoaded(a);
        });
    m_waitSec = 0;
    m_myInterval = m_stage.timers().setInterval(0, m_stage.now(), 500, [this] { goSplash(); });
    m_main->stop();
}

// Fire and forget: neither the answer nor a failure changes anything.
void Shell::loadPage(const std::string& address) {
    if (!m_platform.web || address.empty()) return;
    std::weak_ptr<ActionHost> alive = m_self;
    m_platform.web->post(address, "", [this, alive](const TextAnswer& a) {
        if (!alive.expired() && !a.outcome.ok()) m_platform.log("launch ping failed: " + a.outcome.detail);
    });
}

void Shell::xmlLoaded(const XmlAnswer& answer) {
    if (!answer.outcome.ok() || !answer.document) {
        m_platform.log("promotion feed failed: " + answer.outcome.detail);
        return;
    }
    pugi::xml_node root = answer.document->document_element();
    PromoFeed feed = readPromoFeed(root.child("gTitle").text().get(), root.child("gId").text().get());
    if (!feed.refused.empty()) m_platform.log("promotion feed refused: " + feed.refused);
    m_gTitle = feed.gTitle;
    m_gId = feed.gId;
    if (m_gTitle.empty() || m_gId.empty()) return;
    const std::string url = promoPictureUrl(m_platform.settings.promoServer, m_gTitle);
    loadPromoPicture(url, true);
    loadPromoPicture(url, false);
}

// The same picture twice: one for the button, one for the dialog, as one picture can be shown
// in one place only.
void Shell::loadPromoPicture(const std::string& url, bool forButton) {
    std::weak_ptr<ActionHost> alive = m_self;
    m_platform.web->getImage(url, [this, alive, forButton](ImageAnswer a) {
        if (alive.expired()) return;
        auto drawing = a.outcome.ok() ? pictureDrawing(std::move(a.image), kPictureWindow) : nullptr;
        if (!drawing) {
            m_platform.log("promotion picture failed: " + a.outcome.detail);
            return;
        }
        ClipPtr picture = m_stage.makeClip(0);
        picture->setPicture(std::move(drawing));
        (forButton ? m_gImg : m_mvImg) = picture;
        (forButton ? m_gImgLoaded : m_mvImgLoaded) = true;
    });
}

// Every 500 ms. The test comes before the addition: the splash ends at 3500 ms at the
// earliest (with the button's picture there) and at 10500 ms at the latest. Without a
// promotion server no picture can come, so it ends at the earliest.
void Shell::goSplash() {
    const bool noServer = m_platform.settings.promoServer.empty();
    if (m_waitSec >= 3000 && (m_gImgLoaded || noServer || m_waitSec >= 10000)) {
        functiongo();
        m_stage.timers().clear(m_myInterval);
    }
    m_waitSec += 500;
}

void Shell::functiongo() {
    ClipPtr logo = named("logo");
    tweenTo(named("dots"), {{TweenProp::Alpha, 0}}, 1.4, Easing::QuintIn);
    if (!logo) {
        functiongo1();
        return;
    }
    tweenTo(logo, {{TweenProp::Alpha, 0}}, 1.4, Easing::QuintIn, [this] { functiongo1(); });
}

void Shell::functiongo1() { m_main->gotoAndPlay("startGame"); }

void Shell::showPromoBut(Clip& slot) {
    if (!m_gImgLoaded || !m_gImg) return;
    slot.addChild(m_gImg); // moves it from wherever it was shown before
    slot.setButtonMode(true);
    slot.on(PointerEventType::Down, "goG", [this](const PointerEvent&) { goG(); });
}

void Shell::showPromoMenu(Clip& slot) {
    if (!m_mvImgLoaded || !m_mvImg) return;
    slot.addChild(m_mvImg);
    slot.setButtonMode(true);
    slot.on(PointerEventType::Down, "goG", [this](const PointerEvent&) { goG(); });
}

void Shell::goG() {
    if (!m_gId.empty()) openLink(storeLinkFor(m_gId));
}

} // namespace dulcora
