#pragma once
// A recipe module's own sounds: its effect players and music players (each registered with
// the module under its name, so art frame actions and code reach it by that name), the
// channels they play on, and the sound toggles `snd_mc` / `snd_mc1` with their press
// handlers `music` and `musicFun1`. Everything that differs between modules comes from the
// module's SoundTable. The toggles' frames are the only record of whether music and
// effects are on (frame 1 on, frame 2 off), so what the player sees is what they get.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recipe_kit/KitTables.hpp"
#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

class ToolCursor;

class SoundBank : public std::enable_shared_from_this<SoundBank> {
public:
    // Registers every player of `table` with `module` (call while the module is being made,
    // before its art is loaded, so the art may name them). Also registers the operations
    // `stop<Channel>` for the module's extra channels ("stopMixersoundChannel", ...).
    SoundBank(ModuleBase& module, const kit::SoundTable& table);
    // The bank keeps the table: a temporary one would be gone before the first sound.
    SoundBank(ModuleBase& module, kit::SoundTable&& table) = delete;
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // The module's sound set-up: stops every sound (the shell's scene music too), makes the
    // module's assets and channels and starts the title music `bgsoundChannel`.
    void setUp();
    // Wires the toggles: hand pointer, hover feedback from `cursor`, and the press handlers.
    void wireToggles(ToolCursor& cursor);
    // setUp() then wireToggles(): the whole of the title screen's sound step.
    void start(ToolCursor& cursor);

    // Plays a player by name (the same as ModuleBase::play).
    void play(const std::string& player);
    // Stops the sound last started on `channel` ("mixersoundChannel", ...); a channel the
    // module lacks is left alone.
    void stop(std::string_view channel);
    // The sound model's channel that `channel` holds now (0: none yet).
    [[nodiscard]] int channel(std::string_view channel) const;

    [[nodiscard]] bool musicOn() const;
    [[nodiscard]] bool effectsOn() const;

    // Press handlers of the toggles, registered by wireToggles; public for the driver and
    // tests. Each acts only on a press on its toggle's pressable part.
    void music(const PointerEvent& event);
    void musicFun1(const PointerEvent& event);

    // Assets the players use that the module's library does not provide.
    [[nodiscard]] std::vector<std::string> missingAssets() const;
    [[nodiscard]] const kit::SoundTable& table() const { return m_table; }

private:
    void playEffect(const kit::EffectSound& e);
    void playMusic(const kit::MusicSound& m);
    void musicOff(Clip& toggle);
    void musicBackOn(Clip& toggle);
    [[nodiscard]] bool hasChannel(std::string_view c) const;
    [[nodiscard]] bool pressedOn(const PointerEvent& event, const std::string& toggle, const std::string& part) const;
    void addAssets();

    ModuleBase& m_module;
    const kit::SoundTable& m_table;
    std::map<std::string, int, std::less<>> m_channels;
};

} // namespace dulcora
