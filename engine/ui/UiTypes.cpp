/*
 * Describes the interface components to the template system: which authored name stands for which
 * enumerator, and which authored key for which member. EnumEntries overloads supply the name
 * tables of the enumerations, while a Reflect function per type hands its keys and member pointers
 * to a TypeBuilder and names a base type where shared keys are declared there. RegisterUiTypes
 * then passes the types offered by RegisterUiComponents on to the given registry. No component is
 * created here, and the only data kept are constant tables.
 */
#include "engine/ui/UiTypes.h"

#include <array>
#include <span>

#include "engine/template/EnumEntry.h"
#include "engine/ui/UiComponents.h"

namespace engine {

// Enumerations authored by name in templates.
#define CD_UI_ENUM(Type, ...)                                                                                \
    std::span<const EnumEntry> EnumEntries(Type) {                                                           \
        static constexpr EnumEntry entries[] = {__VA_ARGS__};                                                \
        return entries;                                                                                      \
    }
// The authored spelling is the enumerator's own, because # turns Name into text: CD_E(Image::Type,
// Sliced) pairs "Sliced" with the value of Image::Type::Sliced as a 64-bit integer. Renaming an
// enumerator therefore changes what templates have to write.
#define CD_E(Type, Name)                                                                                     \
    EnumEntry {                                                                                              \
#Name, static_cast < int64_t>(Type::Name)                                                            \
    }

// The overloads are told apart by the enumeration they take; the argument's value is not used.
// This keeps equal names separate, such as Horizontal in both Image::FillMethod and
// GridLayoutGroup::StartAxis. Each table is a static array, so the returned span stays valid after
// the call. An enumerator added to one of these types has no authored name until it gets a CD_E
// entry here.
CD_UI_ENUM(Canvas::RenderMode, CD_E(Canvas::RenderMode, ScreenSpaceOverlay),
           CD_E(Canvas::RenderMode, ScreenSpaceCamera))
CD_UI_ENUM(CanvasScaler::ScaleMode, CD_E(CanvasScaler::ScaleMode, ConstantPixelSize),
           CD_E(CanvasScaler::ScaleMode, ScaleWithScreenSize))
CD_UI_ENUM(Image::Type, CD_E(Image::Type, Simple), CD_E(Image::Type, Sliced), CD_E(Image::Type, Tiled),
           CD_E(Image::Type, Filled))
CD_UI_ENUM(Image::FillMethod, CD_E(Image::FillMethod, Horizontal), CD_E(Image::FillMethod, Vertical),
           CD_E(Image::FillMethod, Radial90), CD_E(Image::FillMethod, Radial180),
           CD_E(Image::FillMethod, Radial360))
CD_UI_ENUM(Text::FontStyle, CD_E(Text::FontStyle, Normal), CD_E(Text::FontStyle, Bold),
           CD_E(Text::FontStyle, Italic), CD_E(Text::FontStyle, BoldAndItalic))
CD_UI_ENUM(Text::HorizontalWrapMode, CD_E(Text::HorizontalWrapMode, Wrap),
           CD_E(Text::HorizontalWrapMode, Overflow))
CD_UI_ENUM(Text::VerticalWrapMode, CD_E(Text::VerticalWrapMode, Truncate),
           CD_E(Text::VerticalWrapMode, Overflow))
CD_UI_ENUM(Selectable::Transition, CD_E(Selectable::Transition, None),
           CD_E(Selectable::Transition, ColorTint))
CD_UI_ENUM(Slider::Direction, CD_E(Slider::Direction, LeftToRight), CD_E(Slider::Direction, RightToLeft),
           CD_E(Slider::Direction, BottomToTop), CD_E(Slider::Direction, TopToBottom))
CD_UI_ENUM(ScrollRect::MovementType, CD_E(ScrollRect::MovementType, Unrestricted),
           CD_E(ScrollRect::MovementType, Elastic), CD_E(ScrollRect::MovementType, Clamped))
CD_UI_ENUM(GridLayoutGroup::Corner, CD_E(GridLayoutGroup::Corner, UpperLeft),
           CD_E(GridLayoutGroup::Corner, UpperRight), CD_E(GridLayoutGroup::Corner, LowerLeft),
           CD_E(GridLayoutGroup::Corner, LowerRight))
CD_UI_ENUM(GridLayoutGroup::StartAxis, CD_E(GridLayoutGroup::StartAxis, Horizontal),
           CD_E(GridLayoutGroup::StartAxis, Vertical))
CD_UI_ENUM(GridLayoutGroup::Constraint, CD_E(GridLayoutGroup::Constraint, Flexible),
           CD_E(GridLayoutGroup::Constraint, FixedColumnCount),
           CD_E(GridLayoutGroup::Constraint, FixedRowCount))
CD_UI_ENUM(ContentSizeFitter::FitMode, CD_E(ContentSizeFitter::FitMode, Unconstrained),
           CD_E(ContentSizeFitter::FitMode, MinSize), CD_E(ContentSizeFitter::FitMode, PreferredSize))

#undef CD_E
#undef CD_UI_ENUM

} // namespace engine

#include "engine/template/TypeRegistry.h"

namespace engine {

// As a member, Reflect can name the class's own fields whatever their access. The quoted key is
// what a template writes, so a member may be renamed freely as long as its key stays the same.
void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);
}
// The sorting layer is authored as a name, while UiGraphicRecord carries a number for it, so the
// text itself is not what canvases are ordered by. Render mode ranks before layer and order in the
// draw order.
void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode_)
        .Field("worldCamera", &Canvas::worldCamera_)
        .Field("planeDistance", &Canvas::planeDistance_)
        .Field("sortingLayerName", &Canvas::sortingLayerName_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("overrideSorting", &Canvas::overrideSorting_);
}
// Three of the four keys differ from their members by more than the underscore: scaleFactor, for
// one, fills constantScale_. Go through this list when tracing an authored key to the code that
// uses it.
void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::mode_)
        .Field("referenceResolution", &CanvasScaler::referenceResolution_)
        .Field("matchWidthOrHeight", &CanvasScaler::match_)
        .Field("scaleFactor", &CanvasScaler::constantScale_);
}
// These are the settings of one group. A graphic is drawn and hit-tested with the values folded
// into its UiGraphicRecord, so its final alpha can differ from the alpha authored on the nearest
// group.
void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}
void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}
void Image::Reflect(TypeBuilder<Image>& t) {
    // Naming Graphic as the base is what ties color and raycastTarget to an image, so neither key
    // is repeated in this list.
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("preserveAspect", &Image::preserveAspect_);
}
void RawImage::Reflect(TypeBuilder<RawImage>& t) {
    t.Base<Graphic>().Field("texture", &RawImage::texture_);
}
void Text::Reflect(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("font", &Text::font_)
        .Field("fontStyle", &Text::fontStyle_)
        .Field("alignment", &Text::alignment_)
        .Field("lineSpacing", &Text::lineSpacing_)
        .Field("supportRichText", &Text::supportRichText_)
        .Field("horizontalOverflow", &Text::horizontalOverflow_)
        .Field("verticalOverflow", &Text::verticalOverflow_);
}
void Outline::Reflect(TypeBuilder<Outline>& t) {
    t.Field("effectColor", &Outline::effectColor_)
        .Field("effectDistance", &Outline::effectDistance_)
        .Field("useGraphicAlpha", &Outline::useGraphicAlpha_);
}
// With this false, the mask's own graphic is marked as not drawn in its UiGraphicRecord; the
// setting concerns that graphic and not the mask's children.
void Mask::Reflect(TypeBuilder<Mask>& t) {
    t.Field("showMaskGraphic", &Mask::showMaskGraphic_);
}
void ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}
void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable_)
        .Field("targetGraphic", &Selectable::targetGraphic_)
        .Field("transition", &Selectable::transition_)
        .Field("colors", &Selectable::colors_);
}
// A button adds no keys but still needs its own Reflect: the one inherited from Selectable takes a
// TypeBuilder<Selectable> and would not accept a TypeBuilder<Button>.
void Button::Reflect(TypeBuilder<Button>& t) {
    t.Base<Selectable>();
}
// The key graphic is separate from the targetGraphic that Selectable declares, so a template can
// set both on one toggle.
void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic_)
        .Field("group", &Toggle::group_);
}
void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
}
// The keys lead straight to the fields, so this declaration neither limits value to the range from
// minValue to maxValue nor rounds it for wholeNumbers.
void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Base<Selectable>()
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction_)
        .Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_);
}
// Declares no Selectable base, unlike Slider, so keys such as interactable and colors do not
// belong to a scroll rect.
void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal_)
        .Field("vertical", &ScrollRect::vertical_)
        .Field("movementType", &ScrollRect::movementType_)
        .Field("elasticity", &ScrollRect::elasticity_)
        .Field("inertia", &ScrollRect::inertia_)
        .Field("decelerationRate", &ScrollRect::decelerationRate_)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity_);
}
void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Field("minWidth", &LayoutElement::minWidth_)
        .Field("minHeight", &LayoutElement::minHeight_)
        .Field("preferredWidth", &LayoutElement::preferredWidth_)
        .Field("preferredHeight", &LayoutElement::preferredHeight_)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth_)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight_);
}
void RectOffset::Reflect(TypeBuilder<RectOffset>& t) {
    t.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}
void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding_).Field("childAlignment", &LayoutGroup::childAlignment_);
}
// The middle link of a chain: padding and childAlignment come from LayoutGroup, the keys below are
// added here, and the horizontal and vertical groups take both sets by naming this type as their
// base.
void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::controlWidth_)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::controlHeight_)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::expandWidth_)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::expandHeight_)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverse_);
}
void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup>& t) {
    t.Base<HorizontalOrVerticalLayoutGroup>();
}
// The direction has no key. It is fixed by the constructor, which passes true to the shared base,
// so a template picks it by choosing the component type.
void VerticalLayoutGroup::Reflect(TypeBuilder<VerticalLayoutGroup>& t) {
    t.Base<HorizontalOrVerticalLayoutGroup>();
}
// The grid builds on LayoutGroup directly, so its spacing is a field of its own, unrelated to the
// spacing of the row and column groups.
void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
    t.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize_)
        .Field("spacing", &GridLayoutGroup::spacing_)
        .Field("startCorner", &GridLayoutGroup::startCorner_)
        .Field("startAxis", &GridLayoutGroup::startAxis_)
        .Field("constraint", &GridLayoutGroup::constraint_)
        .Field("constraintCount", &GridLayoutGroup::constraintCount_);
}
void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit_)
        .Field("verticalFit", &ContentSizeFitter::verticalFit_);
}
// The key says that the threshold is in pixels; the member name does not.
void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
    t.Field("pixelDragThreshold", &EventSystem::dragThreshold_);
}

void RegisterUiTypes(TypeRegistry& registry) {
    // The lambda's T cannot be deduced from the name, so it has to be given explicitly for each
    // call. The registry is captured by reference and must outlive every use of the lambda.
    RegisterUiComponents([&registry]<typename T>(const char* name) { RegisterComponent<T>(name, registry); });
}

} // namespace engine
