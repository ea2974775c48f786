#pragma once
// What the decorating puts on the cake: one place per category (a clip, or a pair that shows
// the same), whose frame n shows item n of the category. A new item of a category replaces
// the one before; clear empties the category's place; each category's item comes in by its
// look (a photo flash or a fade). Which item is in hand is the tool cursor's frame: item n of
// category k is tool frame firstTool + perCategory x (k - 1) + n - 1.
//
//     DecorPlaces m_places{m, {.categories = {{.places = {"cakeMc.c1"}, .emptyFrame = 7}, ...},
//                              .firstTool = 51, .perCategory = 6}};
//     m_drop.add({m_places.firstTool(), m_places.lastTool(), {"cakeMc"}, [this](const ClipPtr&) {
//         if (auto held = m_places.held(toolFrame)) m_places.put(*held); }, ...});
#include <optional>
#include <string>
#include <vector>

namespace dulcora {

class ModuleBase;

class DecorPlaces {
public:
    enum class Look { Flash, Fade };
    struct Category {
        std::vector<std::string> places; // paths below the main clip, each showing the item
        Look look = Look::Flash;
        // What an empty place shows: its frame `emptyFrame`, or its label `emptyLabel` when set.
        int emptyFrame = 1;
        std::string emptyLabel;
    };
    struct Layout {
        std::vector<Category> categories; // category 1 first
        int firstTool = 0;                // the tool frame of category 1's item 1
        int perCategory = 0;              // items in each category
        bool hiddenWhenEmpty = false;     // an empty place is hidden as well
        double seconds = 1;               // an item's look, quintic ease-out
    };
    struct Held {
        int category = 0; // 1..categories
        int item = 0;     // 1..perCategory
        bool operator==(const Held&) const = default;
    };

    DecorPlaces(ModuleBase& module, Layout layout) : m_module(module), m_layout(std::move(layout)) {}

    [[nodiscard]] int categories() const { return static_cast<int>(m_layout.categories.size()); }
    [[nodiscard]] int firstTool() const { return m_layout.firstTool; }
    [[nodiscard]] int lastTool() const { return m_layout.firstTool + categories() * m_layout.perCategory - 1; }
    // The tool frame of `item` of `category`; 0 when either is out of range.
    [[nodiscard]] int toolFrame(int category, int item) const;
    // The item on tool frame `toolFrame`, or nothing when that frame holds none.
    [[nodiscard]] std::optional<Held> held(int toolFrame) const;

    // The category's place shows `held.item`, shown, its flourish `anim` played from frame 2
    // where it has one, coming in by the category's look.
    void put(Held held) const;
    // The category's place empty again; every category's.
    void clear(int category) const;
    void clearAll() const;

private:
    [[nodiscard]] const Category* category(int k) const;

    ModuleBase& m_module;
    Layout m_layout;
};

} // namespace dulcora
