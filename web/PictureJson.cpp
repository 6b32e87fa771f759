#include "web/PictureJson.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "frontend/view/Mat4.h"

namespace web {

namespace {

const char* kindName(pic::Element::Kind k) {
    switch (k) {
    case pic::Element::Kind::Image:
        return "image";
    case pic::Element::Kind::Text:
        return "text";
    case pic::Element::Kind::Button:
        return "button";
    case pic::Element::Kind::Stick:
        return "stick";
    case pic::Element::Kind::Carousel:
        return "carousel";
    case pic::Element::Kind::View:
        return "view";
    }
    return "";
}

const char* shapeName(pic::Figure::Shape s) {
    switch (s) {
    case pic::Figure::Shape::Character:
        return "character";
    case pic::Figure::Shape::Pickup:
        return "pickup";
    case pic::Figure::Shape::Ground:
        return "ground";
    case pic::Figure::Shape::Wall:
        return "wall";
    case pic::Figure::Shape::Barrier:
        return "barrier";
    }
    return "";
}

} // namespace

std::string pictureJson(const pic::Picture& picture, const std::string& scene, float cssScale,
                        const std::vector<OwnControl>& controls) {
    const float s = cssScale > 0 ? cssScale : 1;
    const eng::Vec2 screen = picture.screen.size;
    auto css = [&](float v) { return std::round(double(v) / s * 10) / 10; };
    const pic::Rect onScreen{{0, 0}, screen};
    nlohmann::json elements = nlohmann::json::array();
    for (const pic::Element& e : picture.elements) {
        const std::string path = e.widget ? e.widget->gameObject().path() : "";
        // A backdrop fills the reference screen; anything else is seen where its middle is on
        // the screen and inside the viewport it shows through.
        const auto* image = dynamic_cast<const eng::Image*>(e.widget);
        const bool backdrop = image && image->size.x >= eng::UiScreen::kReference.x &&
                              image->size.y >= eng::UiScreen::kReference.y;
        const bool inSight = onScreen.contains(e.rect.center()) && e.clip.contains(e.rect.center());
        // The picture's rectangles start at the bottom; the page's at the top.
        elements.push_back({{"path", path},
                            {"kind", kindName(e.kind)},
                            {"label", e.label},
                            {"action", e.action},
                            {"x", css(e.rect.min.x)},
                            {"y", css(screen.y - e.rect.max.y)},
                            {"width", css(e.rect.width())},
                            {"height", css(e.rect.height())},
                            {"shown", true},
                            {"inSight", inSight},
                            {"backdrop", backdrop},
                            {"reachable", e.tapReachable},
                            {"keyReachable", e.keyReachable()},
                            {"greyed", e.greyed}});
    }
    nlohmann::json own = nlohmann::json::array();
    for (const OwnControl& c : controls)
        own.push_back({{"name", c.name},
                       {"x", css(c.rect.min.x)},
                       {"y", css(screen.y - c.rect.max.y)},
                       {"width", css(c.rect.width())},
                       {"height", css(c.rect.height())}});
    nlohmann::json figures = nlohmann::json::array();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    const fe::Mat4 viewProj = fe::Mat4::perspective(picture.fieldOfView, aspect, 0.1f, 500.0f) *
                              fe::Mat4::view(picture.eye, picture.rotation);
    for (const pic::Figure& f : picture.figures) {
        if (f.shape != pic::Figure::Shape::Character && f.shape != pic::Figure::Shape::Pickup) continue;
        nlohmann::json figure = {{"kind", shapeName(f.shape)},
                                 {"look", f.look},
                                 {"state", f.state},
                                 {"path", f.object ? f.object->path() : ""},
                                 {"world", {f.center.x, f.center.y, f.center.z}}};
        float c[4];
        viewProj.project(f.center, c);
        figure["onScreen"] = picture.hasCamera && c[3] > 0;
        if (c[3] > 0) {
            figure["x"] = css((c[0] / c[3] * 0.5f + 0.5f) * screen.x);
            figure["y"] = css((0.5f - c[1] / c[3] * 0.5f) * screen.y);
        }
        figures.push_back(std::move(figure));
    }
    return nlohmann::json{{"scene", scene},
                          {"width", css(screen.x)},
                          {"height", css(screen.y)},
                          {"pixelsPerCss", s},
                          {"safe",
                           {{"left", css(picture.screen.safe.left)},
                            {"right", css(picture.screen.safe.right)},
                            {"top", css(picture.screen.safe.top)},
                            {"bottom", css(picture.screen.safe.bottom)}}},
                          {"portrait", picture.portrait},
                          {"keys", picture.keys},
                          {"focus", picture.focusShown},
                          {"resizable", picture.resizable},
                          {"paused", picture.paused},
                          {"dialogue", picture.dialogue},
                          {"advert", picture.advert},
                          {"elements", std::move(elements)},
                          {"controls", std::move(own)},
                          {"figures", std::move(figures)}}
        .dump();
}

} // namespace web
