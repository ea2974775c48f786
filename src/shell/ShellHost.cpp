// The recipe host frame, its loader queue, the layering over a running module,
// and ending a module so that nothing of it is left.
#include "shell/Shell.hpp"
#include "shell/ShellQueue.hpp"

namespace dulcora {

// Frame 31, label "loadRecipe".
void Shell::enterRecipeHost() {
    m_main->stop();
    setbtns();
    showMuteFrame();
    requestModule();
    showG();
}

// Creates "mainQueue" with the item "game" for the module named by `screen`; its holder goes
// on top of the main clip at once. The art is read on the platform's task runner and the
// module starts at a later pump (finishLoad).
void Shell::requestModule() {
    unloadModule(); // a new queue per visit; an old one cannot be left over, but never leak it
    auto q = std::make_shared<Queue>();
    q->moduleId = m_screen;
    q->holder = m_stage.makeClip(0);
    m_main->addChild(q->holder);
    m_queue = q;
    q->module = m_modules.make(q->moduleId);
    if (!q->module) {
        m_platform.log("recipe module '" + q->moduleId + "' is not part of this program");
        moduleFailed(*q);
        return;
    }
    q->owner = m_nextOwner++;
    const std::string id = q->moduleId;
    const std::string dir = m_platform.dataDir + "/recipes/" + id;
    if (!m_platform.assets || !m_platform.tasks) {
        q->state = Queue::State::Failed;
        m_platform.log("recipe module '" + id + "' cannot be read: the shell was given no asset source");
        return;
    }
    std::weak_ptr<Queue> weak = q;
    std::weak_ptr<ActionHost> alive = m_self;
    auto counter = m_pendingLoads;
    ++*counter;
    Library::load(
        *m_platform.assets, *m_platform.tasks, dir, id, q->module->registry(),
        [this, alive, weak, counter](Expected<std::shared_ptr<Library>> result) {
            --*counter;
            if (alive.expired()) return;
            if (auto queue = weak.lock()) finishLoad(queue, std::move(result));
        },
        /*cutFirstScreenAhead=*/true);
}

void Shell::finishLoad(const std::shared_ptr<Queue>& queue, Expected<std::shared_ptr<Library>> result) {
    // A queue emptied by the home button while its art was read never starts its module.
    if (queue != m_queue || queue->state != Queue::State::Loading) return;
    if (!result) {
        m_platform.log("recipe module '" + queue->moduleId + "' failed to load: " + result.error());
        moduleFailed(*queue);
        return;
    }
    if (const std::string why = queue->module->checkArt(*result.value()); !why.empty()) {
        m_platform.log("recipe module '" + queue->moduleId + "' failed to load: " + why);
        moduleFailed(*queue);
        return;
    }
    queue->library = result.value();
    startModule(*queue);
}

// A child must never be left on an empty stage: a friendly card says the cake cannot be made,
// and after a few seconds (or a tap on it) the menu comes back.
void Shell::moduleFailed(Queue& q) {
    q.state = Queue::State::Failed;
    ClipPtr notice = named("loadFail_mc");
    if (!notice) {
        endRecipe();
        return;
    }
    notice->setVisible(true);
    notice->setButtonMode(true);
    notice->setMouseChildren(false);
    std::weak_ptr<Queue> weak = m_queue;
    auto back = [this, weak] {
        auto queue = weak.lock();
        // Only while this failure is still what the host frame shows.
        if (queue && queue == m_queue && queue->state == Queue::State::Failed) endRecipe();
    };
    notice->on(PointerEventType::Down, "loadFailBack", [back](const PointerEvent&) { back(); });
    m_stage.timers().setTimeout(0, m_stage.now(), kLoadFailedMs, back);
}

void Shell::startModule(Queue& q) {
    for (const auto& [id, file] : q.library->sounds())
        m_stage.sound().addAsset(q.owner, id, q.library->folder() + "/" + file);
    q.context = std::make_unique<ModuleContext>(ModuleContext{m_stage, q.owner, *this, m_platform, q.library});
    q.state = Queue::State::Running;
    auto module = q.module; // careful: the first screen may end the module before start returns
    module->start(*q.context, q.holder);
    if (m_queue.get() == &q) completeHandler();
}

void Shell::completeHandler() {
    ClipPtr gameLoader = m_queue->holder;
    for (const ClipPtr& c :
         {gameLoader, named("exitDim"), named("mv_exit"), named("newmenu"), named("mute_mc"), named("_gg")})
        if (c) m_main->bringToFront(c);
}

void Shell::rc() { m_main->removeChildren(); }

void Shell::gameCompleted() {
    if (!m_queue) return; // no module is loaded: nothing to end
    endRecipe();
}

// What gameCompleted and the dialog's home button do inside a recipe. The menu frame's clips
// are all rebuilt from the art because rc removed them.
void Shell::endRecipe() {
    rc();
    unloadModule();
    m_screen = "home";
    showG();
    m_main->gotoAndStop(m_menuFrame);
}

// Everything of the module that could still react goes now: its timers, tweens, transitions,
// handlers and sounds, and its display. The objects themselves wait in m_retired for the next
// pump, because this is usually called from inside the module's own handler.
void Shell::unloadModule() {
    if (!m_queue) return;
    std::shared_ptr<Queue> q = std::move(m_queue);
    m_queue.reset();
    q->state = Queue::State::Disposed;
    if (q->owner != 0) {
        m_stage.discardOwner(q->owner);
        if (q->holder) q->holder->offOwner(q->owner);
        m_stage.sound().unloadOwner(q->owner);
        if (ClipPtr d = m_stage.dragged(); d && d->owner() == q->owner) m_stage.stopDrag();
        m_stage.setPointerVisible(true); // the module's tool cursor may have hidden it
    }
    if (q->holder) q->holder->removeFromParent();
    m_retired.push_back(std::move(q));
}

// The home button pressed while a recipe button's press tween still runs: nothing loads yet,
// and the menu's clips are the ones on screen, so the pending start is called off instead.
void Shell::cancelPendingRecipe() {
    for (const char* name : {"mv1", "mv2", "mv3"}) {
        ClipPtr b = named(name);
        if (!b) continue;
        m_stage.tweens().stopOn(b.get());
        if (const Placement* p = b->placement(); p && p->spans(m_main->currentFrame())) {
            const Pose& rest = p->poseAt(m_main->currentFrame());
            b->setScaleX(rest.scaleX);
            b->setScaleY(rest.scaleY);
        }
    }
    m_screen = "home";
    addEvents();
    closeExit();
}

void Shell::showG(bool show, double x, double y) {
    ClipPtr gg = named("_gg");
    if (!gg) return;
    gg->setPosition(x, y);
    gg->setVisible(show);
}

ClipPtr Shell::gameLoader() const { return m_queue ? m_queue->holder : nullptr; }
std::shared_ptr<RecipeModule> Shell::module() const {
    return m_queue && m_queue->state == Queue::State::Running ? m_queue->module : nullptr;
}
std::string Shell::moduleId() const { return m_queue ? m_queue->moduleId : std::string(); }
OwnerId Shell::moduleOwner() const { return m_queue ? m_queue->owner : 0; }
bool Shell::loading() const { return m_queue && m_queue->state == Queue::State::Loading; }

} // namespace dulcora
