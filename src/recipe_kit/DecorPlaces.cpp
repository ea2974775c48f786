/*
 * Converts between tool-cursor frames and category/item pairs, and shows an item on the cake's
 * clips or empties them. No record is kept here of what lies on the cake: put and clear write
 * straight to the clips they find at that moment. toolFrame, put and clear check the category
 * through category(), whose null ends them without effect.
 */
#include "recipe_kit/DecorPlaces.hpp"

#include "recipe_kit/ModuleBase.hpp"

namespace dulcora {

const DecorPlaces::Category* DecorPlaces::category(int k) const {
    return k >= 1 && k <= categories() ? &m_layout.categories[static_cast<std::size_t>(k - 1)] : nullptr;
}

int DecorPlaces::toolFrame(int k, int item) const {
    if (!category(k) || item < 1 || item > m_layout.perCategory) return 0;
    return m_layout.firstTool + m_layout.perCategory * (k - 1) + item - 1;
}

std::optional<DecorPlaces::Held> DecorPlaces::held(int toolFrame) const {
    const int i = toolFrame - m_layout.firstTool;
    // The perCategory test comes first because the divisions below need a non-zero divisor. With
    // firstTool 51, perCategory 6 and two categories, frame 58 gives i = 7, so category 2, item 2;
    // frame 63 gives i = 12 and holds nothing.
    if (m_layout.perCategory <= 0 || i < 0 || i >= categories() * m_layout.perCategory) return std::nullopt;
    return Held{i / m_layout.perCategory + 1, i % m_layout.perCategory + 1};
}

void DecorPlaces::put(Held held) const {
    const Category* c = category(held.category);
    if (!c || held.item < 1 || held.item > m_layout.perCategory) return;
    const TransitionType look = c->look == Look::Fade ? TransitionType::Fade : TransitionType::PhotoFlash;
    for (const auto& path : c->places) {
        auto place = m_module.mc(path);
        if (!place) continue;
        place->gotoAndStop(held.item);
        if (m_layout.hiddenWhenEmpty) place->setVisible(true);
        // Looked up after the jump above, so that the search runs on the item's own frame.
        if (auto anim = place->child("anim")) anim->gotoAndPlay(2);
        m_module.transition(place, {look, TransitionDirection::In, m_layout.seconds, Easing::QuintOut});
    }
}

void DecorPlaces::clear(int k) const {
    const Category* c = category(k);
    if (!c) return;
    for (const auto& path : c->places) {
        auto place = m_module.mc(path);
        if (!place) continue;
        // A label, when set, wins over the frame number.
        if (c->emptyLabel.empty()) place->gotoAndStop(c->emptyFrame);
        else place->gotoAndStop(c->emptyLabel);
        if (m_layout.hiddenWhenEmpty) place->setVisible(false);
    }
}

void DecorPlaces::clearAll() const {
    for (int k = 1; k <= categories(); ++k) clear(k);
}

} // namespace dulcora
