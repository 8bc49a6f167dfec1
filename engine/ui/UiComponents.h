/*
 * Gathers the user-interface component headers and pairs each listed type with a string name, so
 * that one registrar can be run over the whole list. RegisterUiComponents calls the registrar's
 * templated operator() once per line, in the order written, and keeps no state of its own. Base
 * types such as Graphic and Selectable have no entry.
 */
#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// Hands every user-interface component type, with the name templates use for it, to a registrar:
//     RegisterUiComponents([]<typename T>(const char* name) { RegisterComponent<T>(name); });
template <typename Registrar> void RegisterUiComponents(Registrar&& add) {
    // No argument carries the component type, so it must be given explicitly. The template keyword
    // is required because the type of add depends on Registrar; without it the < would be read as
    // less-than. With the lambda shown above, this call runs
    // RegisterComponent<RectTransform>("RectTransform").
    add.template operator()<RectTransform>("RectTransform");
    add.template operator()<Canvas>("Canvas");
    add.template operator()<CanvasScaler>("CanvasScaler");
    add.template operator()<CanvasGroup>("CanvasGroup");
    add.template operator()<GraphicRaycaster>("GraphicRaycaster");
    add.template operator()<Image>("Image");
    add.template operator()<RawImage>("RawImage");
    add.template operator()<Text>("Text");
    add.template operator()<Outline>("Outline");
    add.template operator()<Mask>("Mask");
    add.template operator()<RectMask2D>("RectMask2D");
    add.template operator()<Button>("Button");
    add.template operator()<Toggle>("Toggle");
    add.template operator()<ToggleGroup>("ToggleGroup");
    add.template operator()<Slider>("Slider");
    add.template operator()<InputField>("InputField");
    add.template operator()<ScrollRect>("ScrollRect");
    add.template operator()<LayoutElement>("LayoutElement");
    add.template operator()<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    add.template operator()<VerticalLayoutGroup>("VerticalLayoutGroup");
    add.template operator()<GridLayoutGroup>("GridLayoutGroup");
    add.template operator()<ContentSizeFitter>("ContentSizeFitter");
    // A further component needs both its include above and a line here, as the include alone
    // registers nothing.
    add.template operator()<EventSystem>("EventSystem");
}

} // namespace engine
