/*
 * Plays a module's effects and tunes by name and remembers, for each named channel, the id of the
 * sound last started there, with 0 for none. The constructor registers the players; start() then
 * resets the channels, begins the title tune and wires the toggles. Every play first asks the
 * toggle clips whether it may sound, so no on/off flag is kept here. Stopping goes through the
 * remembered ids, which is why a sound that must be stoppable on its own needs its own channel.
 */
#include "recipe_kit/SoundBank.hpp"

#include <algorithm>

#include "recipe_kit/ToolCursor.hpp"

namespace dulcora {

namespace {
constexpr int kMusicLoops = 1000;

// The op name art frame actions use to stop an extra channel ("stopMixersoundChannel").
std::string stopOpName(const std::string& c) {
    // Only the first letter changes, so "mixersoundChannel" gives "stopMixersoundChannel". The
    // name must start with a lower-case ASCII letter.
    std::string n(c);
    n[0] = static_cast<char>(n[0] - 'a' + 'A');
    return "stop" + n;
}

// Walks up the parents and counts the clip itself as inside.
bool isInside(const Clip* c, const Clip* ancestor) {
    for (; c; c = c->parent())
        if (c == ancestor) return true;
    return false;
}
} // namespace

// The players capture references to single table rows, so the table's lists must not be changed or
// moved afterwards.
SoundBank::SoundBank(ModuleBase& module, const kit::SoundTable& table) : m_module(module), m_table(table) {
    for (const auto& e : m_table.effects) m_module.addSoundPlayer(e.player, [this, &e] { playEffect(e); });
    for (const auto& m : m_table.music) m_module.addSoundPlayer(m.player, [this, &m] { playMusic(m); });
    for (const std::string& c : m_table.channels) {
        if (c == kit::kMusicChannel || c == kit::kEffectChannel) continue;
        m_module.addOp(stopOpName(c), [this, c](Clip&) { stop(c); });
    }
}

// Old sounds stop before their ids are forgotten, and the assets and channels are in place before
// the first tune is asked for.
void SoundBank::setUp() {
    SoundModel& sound = m_module.stage().sound();
    sound.stopAll();
    addAssets();
    m_channels.clear();
    for (const std::string& c : m_table.channels) m_channels[c] = 0;
    play("bgsoundChannel");
}

// The shell registers a module's library sounds when it loads the module; whatever it has
// not (a module started on its own, in tests or the driver) is added here.
void SoundBank::addAssets() {
    SoundModel& sound = m_module.stage().sound();
    const auto& lib = m_module.library();
    if (!lib) return;
    // Assets already registered for this module are kept, and ids the library lacks are skipped;
    // missingAssets() reports those. The library folder, if there is one, is put before the file
    // name with a slash.
    for (const auto& id : kit::soundAssets(m_table)) {
        if (sound.hasAsset(m_module.owner(), id)) continue;
        auto it = lib->sounds().find(id);
        if (it == lib->sounds().end()) continue;
        sound.addAsset(m_module.owner(), id, lib->folder().empty() ? it->second : lib->folder() + "/" + it->second);
    }
}

std::vector<std::string> SoundBank::missingAssets() const {
    std::vector<std::string> out;
    const auto& lib = m_module.library();
    for (const auto& id : kit::soundAssets(m_table))
        if (!lib || !lib->sounds().count(id)) out.push_back(id);
    return out;
}

void SoundBank::wireToggles(ToolCursor& cursor) {
    // Handlers hold the bank weakly, so a press that comes after the bank is gone does nothing.
    // This works only once a shared_ptr owns the bank, hence not in the constructor.
    std::weak_ptr<SoundBank> self = weak_from_this();
    const OwnerId owner = m_module.owner();
    auto handler = [self](void (SoundBank::*fn)(const PointerEvent&)) {
        return [self, fn](const PointerEvent& ev) {
            if (auto s = self.lock()) (s.get()->*fn)(ev);
        };
    };
    auto music = m_module.mc("snd_mc");
    if (music) {
        music->setButtonMode(true);
        cursor.hover(music);
    }
    if (m_table.toggles == kit::ToggleStyle::Single) {
        if (music) music->on(PointerEventType::Down, "music", handler(&SoundBank::music), owner);
        return;
    }
    if (auto effects = m_module.mc("snd_mc1")) {
        effects->setButtonMode(true);
        cursor.hover(effects);
    }
    // Registered on the whole main clip, as the presses are told apart by the part hit.
    const auto& main = m_module.main();
    if (!main) return;
    // Both handlers see every press on the main clip, and pressedOn() lets through at most the one
    // whose toggle was hit.
    main->on(PointerEventType::Down, "music", handler(&SoundBank::music), owner);
    main->on(PointerEventType::Down, "musicFun1", handler(&SoundBank::musicFun1), owner);
}

void SoundBank::start(ToolCursor& cursor) {
    setUp();
    wireToggles(cursor);
}

void SoundBank::play(const std::string& player) { m_module.play(player); }

bool SoundBank::hasChannel(std::string_view c) const {
    return std::find(m_table.channels.begin(), m_table.channels.end(), c) != m_table.channels.end();
}

void SoundBank::stop(std::string_view c) {
    auto it = m_channels.find(c);
    // Id 0 means nothing was started. Clearing the id after a stop makes a second call harmless.
    if (it == m_channels.end() || it->second == 0) return;
    m_module.stage().sound().stop(it->second);
    it->second = 0;
}

int SoundBank::channel(std::string_view c) const {
    auto it = m_channels.find(c);
    return it == m_channels.end() ? 0 : it->second;
}

// A toggle that is not there (a screen without it) counts as on: every module starts on.
bool SoundBank::musicOn() const {
    auto t = m_module.mc("snd_mc");
    return !t || t->currentFrame() == 1;
}

bool SoundBank::effectsOn() const {
    if (m_table.toggles == kit::ToggleStyle::Single) return musicOn();
    auto t = m_module.mc("snd_mc1");
    return !t || t->currentFrame() == 1;
}

void SoundBank::playEffect(const kit::EffectSound& e) {
    if (!effectsOn() || !hasChannel(e.channel)) return;
    // The new id replaces the old one without stopping the earlier sound, so after two quick
    // effects on one channel stop() reaches only the second.
    m_channels[e.channel] = m_module.stage().sound().play(m_module.owner(), e.asset, e.loops, 1.0);
}

void SoundBank::playMusic(const kit::MusicSound& m) {
    SoundModel& sound = m_module.stage().sound();
    m_module.host().stopSceneMusic(); // the shell's tune must not play on under the module's
    if (m.stopsEverything) sound.stopAll();
    else stop(kit::kMusicChannel);
    // Checked after the stops, so with music off the previous tune still ends and no new one
    // begins.
    if (!musicOn()) return;
    const int ch = sound.play(m_module.owner(), m.asset, kMusicLoops, m.volume);
    sound.setVolume(ch, m.volume);
    m_channels[std::string(kit::kMusicChannel)] = ch;
}

// An empty `part` accepts a press anywhere inside the toggle; otherwise the clip hit must bear
// exactly that name.
bool SoundBank::pressedOn(const PointerEvent& event, const std::string& toggle, const std::string& part) const {
    auto t = m_module.mc(toggle);
    if (!t || !event.target || !isInside(event.target.get(), t.get())) return false;
    return part.empty() || event.target->name() == part;
}

void SoundBank::music(const PointerEvent& event) {
    const bool single = m_table.toggles == kit::ToggleStyle::Single;
    // Passing this check also proves that `snd_mc` exists, so the toggle is used below without a
    // null test.
    if (!pressedOn(event, "snd_mc", single ? "" : "snd1_mc")) return;
    auto toggle = m_module.mc("snd_mc");
    if (toggle->currentFrame() == 1) musicOff(*toggle);
    else musicBackOn(*toggle);
}

void SoundBank::musicOff(Clip& toggle) {
    if (m_table.musicOffStopsEverything) m_module.stage().sound().stopAll();
    for (const std::string& c : m_table.musicOffStops) stop(c);
    toggle.gotoAndStop(2);
}

void SoundBank::musicBackOn(Clip& toggle) {
    SoundModel& sound = m_module.stage().sound();
    sound.stopAll();
    // stopAll() has ended these sounds, so their ids are cleared to keep a later stop() from using
    // a stale one.
    for (auto& [c, ch] : m_channels) ch = 0;
    const std::string label = m_module.currentLabel();
    const kit::MusicComeback* back = nullptr;
    for (const auto& cb : m_table.comeback)
        if (cb.labels.empty() || std::find(cb.labels.begin(), cb.labels.end(), label) != cb.labels.end()) {
            // The first entry that fits wins, and an entry without labels fits every screen.
            back = &cb;
            break;
        }
    toggle.gotoAndStop(1);
    if (!back) return;
    const int ch = sound.play(m_module.owner(), back->asset, kMusicLoops, m_table.comebackVolume);
    sound.setVolume(ch, m_table.comebackVolume);
    m_channels[std::string(kit::kMusicChannel)] = ch;
}

void SoundBank::musicFun1(const PointerEvent& event) {
    if (m_table.toggles == kit::ToggleStyle::Single || !pressedOn(event, "snd_mc1", "snd1_mc1")) return;
    auto toggle = m_module.mc("snd_mc1");
    if (toggle->currentFrame() == 1) {
        for (const std::string& c : m_table.effectsOffStops) stop(c);
        toggle->gotoAndStop(2);
    } else {
        // Nothing is restarted: effects simply sound again from the next time one is played.
        toggle->gotoAndStop(1);
    }
}

} // namespace dulcora
