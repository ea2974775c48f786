// The banner with its backdrop `banda`, and the advert break behind the curtain `col`.
#include "platform/services/AdService.hpp"
#include "shell/Shell.hpp"

namespace dulcora {

namespace {

bool available(AdService* ads) { return ads && ads->available(); }

} // namespace

void Shell::showBanner(int on) {
    if (on != 0 && on != 1) return;
    ClipPtr banda = named("banda");
    if (on == 1) {
        if (banda) {
            banda->setVisible(true);
            m_main->bringToFront(banda);
        }
        if (!available(m_platform.ads)) return;
        (void)m_platform.ads->setVisible(true); // a refusal is ignored
        m_platform.ads->showBanner(BannerPlace::TopCentre);
    } else {
        if (banda) banda->setVisible(false);
        if (available(m_platform.ads)) (void)m_platform.ads->setVisible(false);
    }
}

// 1 s down, 2 s covered (the interstitial, if asked for, 0.5 s into it), 1 s up. The two
// timeouts are never cancelled.
void Shell::goAds() {
    ClipPtr col = named("col");
    if (!col) return;
    m_main->bringToFront(col);
    col->gotoAndPlay(2);
    tweenTo(col, {{TweenProp::X, 400}, {TweenProp::Y, 300}}, 1.0, Easing::CircInOut, [this] { adsWait(); });
}

void Shell::adsWait() {
    if (m_showInter) m_stage.timers().setTimeout(0, m_stage.now(), 500, [this] { showAd(); });
    m_stage.timers().setTimeout(0, m_stage.now(), 2000, [this] { goAdsTime(); });
}

void Shell::goAdsTime() {
    ClipPtr col = named("col");
    if (!col) {
        gotoGame();
        return;
    }
    tweenTo(col, {{TweenProp::X, 400}, {TweenProp::Y, -370}}, 1.0, Easing::CircInOut, [this] { gotoGame(); });
}

void Shell::gotoGame() { m_showInter = false; }

void Shell::showAd() {
    if (available(m_platform.ads) && m_platform.ads->interstitialReady()) m_platform.ads->showInterstitial();
}

} // namespace dulcora
