#pragma once
// What every recipe module is built on: the table of named operations its art calls, the
// named sound players, the screen parts it lists (ScreenPart.hpp), and small helpers for
// the timers, tweens, transitions and stage handlers that a module owns (so they all go
// when the module is unloaded).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/Stage.hpp"
#include "recipe_kit/ScreenPart.hpp"
#include "shell/RecipeModule.hpp"

namespace dulcora {

// Sees every tween and transition a module starts, with its clip and where it ends: the
// play-through traces record motion through this, as the motion itself is not observable.
struct MotionWatch {
    std::function<void(const Clip& clip, const std::vector<std::pair<TweenProp, double>>& to, double seconds,
                       Easing easing)>
        tween;
    std::function<void(const Clip& clip, const TransitionParams& params)> transition;
};

class ModuleBase : public RecipeModule {
public:
    explicit ModuleBase(std::string id) : m_id(std::move(id)) {}
    [[nodiscard]] std::string id() const override { return m_id; }
    [[nodiscard]] LibraryRegistry registry() const override;
    void start(ModuleContext& ctx, const ClipPtr& holder) override;
    [[nodiscard]] ClipPtr mainClip() const override { return m_main; }
    [[nodiscard]] nlohmann::json fields() const override;

    // --- the art's vocabulary ----------------------------------------------------------
    void addOp(const std::string& name, std::function<void(Clip& caller)> fn);
    void addSoundPlayer(const std::string& name, std::function<void()> fn);
    void callOperation(const std::string& op, Clip& caller) override;
    void playSoundPlayer(const std::string& player, Clip& caller) override;
    // Runs an operation by name, as a timeout or a frame action would.
    void call(const std::string& op);
    void play(const std::string& player);
    [[nodiscard]] bool hasOp(const std::string& name) const { return m_ops.count(name) > 0; }

    void addPart(std::unique_ptr<ScreenPart> part) { m_parts.push_back(std::move(part)); }

    // --- the art its screens need ---------------------------------------------------------
    // Clips (instance names, or dotted paths below one) that the screen on frame `label` of
    // the main clip uses; an empty label means one placement spanning every frame.
    void needClips(const std::string& label, const std::vector<std::string>& paths);
    // The first needed clip the library lacks, named; empty when every one is there.
    [[nodiscard]] std::string checkArt(const Library& library) const override;

    // --- while running -------------------------------------------------------------------
    [[nodiscard]] Stage& stage() const { return *m_stage; }
    [[nodiscard]] OwnerId owner() const { return m_owner; }
    [[nodiscard]] HostInterface& host() const { return *m_host; }
    [[nodiscard]] Platform& platform() const { return *m_platform; }
    [[nodiscard]] const std::shared_ptr<Library>& library() const { return m_library; }
    [[nodiscard]] const ClipPtr& main() const { return m_main; }
    // A child of the main clip by instance name or dotted path; null when absent.
    [[nodiscard]] ClipPtr mc(const std::string& path) const { return m_main ? m_main->find(path) : nullptr; }
    [[nodiscard]] std::string currentLabel() const;

    void setTimeout(double ms, std::function<void()> fn);
    Timers::Id setInterval(double ms, std::function<void()> fn);
    Tweens::Id tweenTo(const ClipPtr& c, const std::vector<std::pair<TweenProp, double>>& to, double seconds, Easing e,
                       std::function<void()> done = {});
    void transition(const ClipPtr& c, TransitionParams p, std::function<void()> done = {});
    // Pixel-dissolves a clip away (the screens' entry cover).
    void dissolveOut(const ClipPtr& c, double seconds, int cells, Easing e = Easing::QuadIn);
    void zoomIn(const ClipPtr& c, double seconds, Easing e);
    // A photo flash in: the clip appears out of a bright flash (quintic ease-out).
    void flashIn(const ClipPtr& c, double seconds);
    void stageOn(PointerEventType t, const std::string& key, PointerHandler fn);
    void stageOff(PointerEventType t, const std::string& key);
    // A press on `clip` opens the shell's pause dialog (the host's `openExit`). Every screen
    // registers it under the same key, so a menu button that lives across screens opens the
    // dialog once per press however often its screens register it.
    void openExitOn(const ClipPtr& clip);
    [[nodiscard]] double random() { return m_stage->random().next(); }
    // Set before start() to see the motion from the first screen on.
    void watchMotion(MotionWatch watch) { m_watch = std::move(watch); }

protected:
    // Called once the module is running, before the main clip is built.
    virtual void started() {}
    // The module's own fields (the parts add theirs).
    virtual void ownFields(nlohmann::json& out) const { (void)out; }

private:
    std::string m_id;
    std::map<std::string, std::function<void(Clip&)>> m_ops;
    std::map<std::string, std::function<void()>> m_players;
    std::vector<std::unique_ptr<ScreenPart>> m_parts;
    std::vector<std::pair<std::string, std::string>> m_needed; // label, path
    Stage* m_stage = nullptr;
    OwnerId m_owner = 0;
    HostInterface* m_host = nullptr;
    Platform* m_platform = nullptr;
    std::shared_ptr<Library> m_library;
    ClipPtr m_main;
    MotionWatch m_watch;
};

} // namespace dulcora
