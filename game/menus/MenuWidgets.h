#pragma once
// Null-safe switches for the objects and labels the designer links to the menu screens: a missing
// link leaves its part of the screen alone instead of stopping the screen.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game::ui {

inline void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
template <class W> inline void setShown(const eng::Ref<W>& w, bool on) {
    if (w) w->setEnabled(on);
}
inline void setText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
inline void setNumber(const eng::Ref<eng::Text>& t, int n) {
    setText(t, std::to_string(n));
}

} // namespace game::ui
