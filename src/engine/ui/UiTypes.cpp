/*
 * Registers the UI component types with the type registry it is handed, by calling the static
 * describe of each in turn. It keeps no state of its own, so a new UI component becomes known here
 * only once its describe call is added.
 */
#include "engine/ui/UiTypes.hpp"

#include "engine/ui/ActiveSwitch.hpp"
#include "engine/ui/BackAction.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RowLayout.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toast.hpp"
#include "engine/ui/UiCanvas.hpp"

namespace engine {

void registerUiTypes(TypeRegistry& types) {
  RectTransform::describe(types);
  UiCanvas::describe(types);
  Image::describe(types);
  Text::describe(types);
  Button::describe(types);
  ActiveSwitch::describe(types);
  Slider::describe(types);
  ScrollView::describe(types);
  BackAction::describe(types);
  RowLayout::describe(types);
  Toast::describe(types);
}

}  // namespace engine
