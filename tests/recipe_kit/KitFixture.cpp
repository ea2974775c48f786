/*
 * Builds a complete recipe module in memory and runs it on a real stage with recording services
 * around it. A kit table decides the labels, and from these a library is written as JSON, parsed
 * with a tiny drawn atlas and started under one owner id. The module's single part starts the
 * sounds and the tool cursor on frame 1 and runs the finished-cake entry when the kit calls for
 * it. Tests then drive the pointer and the clock and read back what is sounding or was started.
 * The table is held by reference throughout, so it must outlive the world built on it.
 */
#include "KitFixture.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/render/SoftwareRenderer.hpp"

namespace dulcora::test {

using nlohmann::json;

// Tables are parsed on first use and kept for the whole run. A std::map never moves its elements
// when others are added, so references handed out earlier stay valid for the kits that hold them.
// A table that does not parse throws, and nothing is cached for it.
const kit::KitTable& byId(const std::string& name) {
    static std::map<std::string, kit::KitTable> tables;
    if (auto it = tables.find(name); it != tables.end()) return it->second;
    const auto path =
        std::filesystem::path(DULCORA_SOURCE_DIR) / "tests" / "recipe_kit" / "tables" / (name + ".kit.json");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = kit::parseKitTable(path.string(), text);
    if (!t) throw std::runtime_error(t.error());
    return tables[name] = t.value();
}

// The order is the frame order: libraryJson gives the first label frame 1 and makes the main clip
// as long as this list, 6 frames for calm, 12 for busy and 14 for any other id.
std::vector<std::string> labelsOf(const kit::KitTable& table) {
    if (table.moduleId == "calm") return {"startpage", "Levelselect", "Level1", "Level2", "Level3", "final"};
    if (table.moduleId == "busy")
        return {"startpage", "purchasePage", "page1", "page2", "page3",    "page4",
                "page5",     "page6",        "page7", "page8", "decoPage", "finalPage"};
    return {"startPage", "selectPage", "level1", "level2", "level3",  "level4",   "level5",
            "level6",    "level7",     "level8", "level9", "level10", "decoPage", "finalPage"};
}

// Three 10 x 10 unit drawings with full hit masks, registration at the top-left corner.
std::string atlas() {
    // A drawing is 20 pixels wide at scale 2, hence 10 units. The x offsets 0, 20 and 40 pick the
    // squares that sheets() paints, so the two must change together.
    return R"({"sheets":["s.png"],"scale":2,"drawings":{
      "red":  {"sheet":0,"x":0,"y":0,"w":20,"h":20,"left":0,"top":0,"width":10,"height":10,"hit":{"w":10,"h":10,"rle":"0.2s"}},
      "blue": {"sheet":0,"x":20,"y":0,"w":20,"h":20,"left":0,"top":0,"width":10,"height":10,"hit":{"w":10,"h":10,"rle":"0.2s"}},
      "box":  {"sheet":0,"x":40,"y":0,"w":20,"h":20,"left":0,"top":0,"width":10,"height":10,"hit":{"w":10,"h":10,"rle":"0.2s"}}}})";
}

std::vector<Image> sheets() {
    Image img(60, 20);
    const std::uint8_t colours[3][3] = {{220, 30, 30}, {30, 30, 220}, {120, 120, 120}};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            auto* p = img.pixel(x, y);
            // Integer division picks the square: x 0 to 19 is red, 20 to 39 blue and 40 to 59
            // grey, so x 45 gives index 2.
            const auto* c = colours[x / 20];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
    return {img};
}

json key(double x, double y, double sx, double sy) {
    // The explicit json::array keeps this a list even though it holds a single key.
    return json::array({{{"frame", 1}, {"x", x}, {"y", y}, {"scaleX", sx}, {"scaleY", sy}}});
}

json place(const std::string& symbol, const std::string& name, json keys, int last) {
    json p{{"symbol", symbol}, {"frames", {1, last}}, {"keys", std::move(keys)}};
    // Unnamed art gets no name key at all rather than an empty one.
    if (!name.empty()) p["name"] = name;
    return p;
}

// A square button of `side` units centred on `s`.
json button(const std::string& name, Spot s, double side, int lastFrame) {
    // The box is 10 units wide with its origin at the top left, so a side of 40 centred on (120,
    // 120) becomes position (100, 100) at scale 4.
    return place("box", name, key(s.x - side / 2, s.y - side / 2, side / 10, side / 10), lastFrame);
}

json symbolWith(int frames, json placements, bool stopAtOne) {
    json s{{"frames", frames}, {"layers", json::array({{{"name", "art"}, {"placements", std::move(placements)}}})}};
    // Actions are keyed by the frame number as text. The stop holds a clip of several frames on
    // frame 1 until something moves it.
    if (stopAtOne) s["actions"] = {{"1", json::array({{{"do", "stop"}}})}};
    return s;
}

namespace {

std::string libraryJson(const kit::KitTable& table) {
    const auto labels = labelsOf(table);
    const int n = static_cast<int>(labels.size());
    json symbols;
    // Each toggle has a rim left of its pressable part, which is not the pressable part.
    symbols["musicToggle"] =
        symbolWith(2, json::array({place("box", "", key(-20, 0, 2, 4), 2), button("snd1_mc", {20, 20}, 40, 2)}));
    // Placed at (760, 0), the pressable part covers x 760 to 800 around kEffectsToggle and the rim
    // 740 to 760. The music toggle sits 60 units further left, which puts its rim under
    // kMusicToggleRim at x 690.
    symbols["fxToggle"] =
        symbolWith(2, json::array({place("box", "", key(-20, 0, 2, 4), 2), button("snd1_mc1", {20, 20}, 40, 2)}));
    // The 120 frames leave room for the tool frames that tables name, such as 25 and 26 in the
    // busy one.
    symbols["cursor"] = symbolWith(120, json::array({place("box", "hitMc", key(0, 0), 120)}));
    symbols["holder"] = json{{"frames", 1}};
    symbols["picture"] =
        symbolWith(1,
                   json::array({place("red", "", key(0, 0, 80, 30)), place("blue", "", key(0, 300, 80, 30)),
                                place("box", "mainCake", key(300, 200)), place("box", "tableclip", key(300, 250)),
                                place("box", "modelMc", key(100, 200))}),
                   false);
    symbols["strip"] = symbolWith(40, json::array({place("box", "", key(0, 0), 40)}));

    // All of these span frames 1 to n, so every label shows the same clips. The replay button
    // takes its name from the table, while saveBut is the kit's default name: a table that names
    // another save button needs a clip for it here.
    json clips = json::array({
        place("box", "w_Mc", key(0, 0, 80, 60), n),
        place("picture", "bgMc", key(0, 0), n),
        place("holder", "mclip", key(0, 0), n),
        place("box", "cakeMc", key(400, 300), n),
        place("box", "mod3", key(200, 300), n),
        button("ctrl", kControl, 40, n),
        button(table.finish.replayButton, kReplay, 60, n),
        button("saveBut", kSave, 60, n),
        button("printBut", kPrint, 60, n),
        button("newmenu", kMenu, 40, n),
        place("strip", "bubMc1", key(500, 100), n),
        place("strip", "sst_Mc", key(500, 150), n),
        place("strip", "starmcc", key(500, 200), n),
        place("strip", "maskAnim", key(500, 250), n),
        place("strip", "screenMc11", key(500, 260), n),
        place("box", "dd1", key(500, 270), n),
        place("musicToggle", "snd_mc", key(kMusicToggle.x - 20, kMusicToggle.y - 20), n),
        place("fxToggle", "snd_mc1", key(kEffectsToggle.x - 20, kEffectsToggle.y - 20), n),
    });
    json cursor = place("cursor", "dragMc", key(0, 0), n);
    // This clip follows the pointer, so it must not take the presses meant for the buttons beneath
    // it.
    cursor["mouseEnabled"] = false;
    clips.push_back(cursor);

    json main{{"frames", n}, {"layers", json::array({{{"name", "screen"}, {"placements", clips}}})}};
    // Frames count from 1, so in calm the label at index 2, Level1, lands on frame 3. Stopping on
    // every frame keeps the main clip from running on into the next label.
    for (int i = 0; i < n; ++i) {
        main["labels"][labels[static_cast<std::size_t>(i)]] = i + 1;
        main["actions"][std::to_string(i + 1)] = json::array({{{"do", "stop"}}});
    }
    symbols["main"] = main;

    json sounds;
    // KitWorld builds the same path when it sets the durations, and started() strips it back to
    // the id, so the pattern must agree in all three.
    for (const auto& id : kit::soundAssets(table.sound)) sounds[id] = {{"file", "sounds/" + id + ".wav"}};
    return json{{"format", 1}, {"root", "main"}, {"sounds", sounds}, {"symbols", symbols}}.dump();
}

// What the module's title and finished-cake screen do with the kit.
class KitPart : public ScreenPart {
public:
    // The module owns this part, so the reference and the captured this stay good as long as the
    // module lives.
    explicit KitPart(KitModule& m) : m_m(m) {}
    void attach(Clip& main) override {
        main.addFrameScript(1, [this] {
            RecipeKit& kit = m_m.kit;
            kit.bank().start(kit.cursor());
            kit.cursor().startFollowing();
            if (kit.table().moduleId == "single") kit.cursor().registerMoveTest();
        });
        m_m.kit.finish().attach(main, [this] { enterFinish(); });
    }

    void enterFinish() {
        RecipeKit& kit = m_m.kit;
        FinishScreen& finish = kit.finish();
        finish.arrive();
        // Both are player names, not asset ids; the sound table links the one to the other.
        m_m.play(kit.table().finish.musicPlayer);
        m_m.play(kit.table().finish.entryEffect);
        m_m.host().showG(true, 19, 410);
        auto newmenu = m_m.mc("newmenu");
        kit.cursor().hover(newmenu);
        m_m.openExitOn(newmenu);
        finish.enableButtons();
        finish.registerSaveAndPrint();
    }

private:
    KitModule& m_m;
};

std::filesystem::path freshFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dulcora-kit-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, which is why it gets the string's own
    // buffer. ADD_FAILURE records the problem without returning, as a function with a result
    // needs.
    if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "no temporary folder";
    return tmpl;
}

// With no page size the printer acts as if the user had cancelled, which is the default for a
// KitWorld.
HeadlessPrinter makePrinter(std::optional<PageSize> page) {
    return page ? HeadlessPrinter(page->width, page->height) : HeadlessPrinter::cancelling();
}

} // namespace

// The kit is a member, so it is built before the body adds the part that uses it.
KitModule::KitModule(const kit::KitTable& table) : ModuleBase(table.moduleId), kit(*this, table) {
    addPart(std::make_unique<KitPart>(*this));
}

// Members are built in the order the class declares them: saveDir has to come before saveDialog,
// and backend before stage, because the later ones are given the earlier.
KitWorld::KitWorld(const kit::KitTable& t, std::optional<PageSize> page)
    : table(t), saveDir(freshFolder()), stage(&backend), saveDialog(saveDir), printer(makePrinter(page)) {
    // Lengths are set before the module starts, so its first sounds already have them.
    for (const auto& m : t.sound.music) backend.setDuration("sounds/" + m.asset + ".wav", kMusicMs);
    for (const auto& e : t.sound.effects) backend.setDuration("sounds/" + e.asset + ".wav", kEffectMs);
    // The platform points into this object, and renderClip captures it, so a world must stay where
    // it was built.
    platform.store = &host.memory;
    platform.saveDialog = &saveDialog;
    platform.printer = &printer;
    platform.renderClip = [this](const Clip& clip) {
        RenderList list;
        stage.buildRenderListOf(clip, list);
        return SoftwareRenderer().renderToImage(list);
    };
    module = std::make_shared<KitModule>(t);
    holder = startModule(stage, *module, host, platform, libraryJson(t));
}

ClipPtr startModule(Stage& stage, ModuleBase& module, HostInterface& host, Platform& platform,
                    const std::string& libraryJson) {
    auto lib = Library::parse("fixture.json", libraryJson, atlas(), sheets(), module.registry());
    // The module is then never started and the world's holder stays null, which unload() allows
    // for.
    if (!lib) {
        ADD_FAILURE() << lib.error();
        return nullptr;
    }
    ClipPtr holder = stage.makeClip(kModuleOwner);
    stage.root()->addChild(holder);
    ModuleContext ctx{stage, kModuleOwner, host, platform, lib.value()};
    module.start(ctx, holder);
    return holder;
}

// A test may have unloaded already; the second call finds holder and module empty. The error_code
// form of remove_all keeps a failed clean-up from throwing out of the destructor.
KitWorld::~KitWorld() {
    unload();
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
}

void KitWorld::unload() {
    // The module is released last, because the scripts and callbacks its part registered point
    // back into it.
    stage.discardOwner(kModuleOwner);
    stage.sound().unloadOwner(kModuleOwner);
    if (holder) holder->removeFromParent();
    holder.reset();
    module.reset();
}

void KitWorld::click(Spot s) {
    press(s);
    release(s);
}

std::vector<std::string> KitWorld::sounding() const {
    std::vector<std::string> out;
    // The cast is there to reach sound() from a const method; the list is just read.
    for (const auto& p : const_cast<Stage&>(stage).sound().playing()) out.push_back(p.asset);
    return out;
}

bool KitWorld::isSounding(const std::string& asset) const {
    auto s = sounding();
    return std::find(s.begin(), s.end(), asset) != s.end();
}

// Returns a copy of the first match, so it stays readable after the sound ends. If the asset
// sounds twice, that is the older one.
std::optional<PlayingSound> KitWorld::playingAsset(const std::string& asset) const {
    for (const auto& p : const_cast<Stage&>(stage).sound().playing())
        if (p.asset == asset) return p;
    return std::nullopt;
}

std::vector<std::string> KitWorld::started() const {
    std::vector<std::string> out;
    for (const auto& s : backend.history()) {
        std::filesystem::path p(s.path);
        out.push_back(p.stem().string());
    }
    return out;
}

} // namespace dulcora::test
