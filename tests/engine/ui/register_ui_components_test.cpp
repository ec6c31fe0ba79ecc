/*
 * Fills an empty ComponentRegistry through RegisterUiComponents, then creates each listed UI
 * component by name and checks that the instance reports that same name.
 */
#include "engine/ui/register_ui_components.h"

#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"

namespace engine {
namespace {

TEST(RegisterUiComponents, EveryUiTypeCanBeMadeByName) {
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    for (const char* name :
         {"Canvas", "UiRect", "Image", "Text", "Button", "Slider", "RowLayout", "UiInput"}) {
        SCOPED_TRACE(name);
        auto c = registry.Create(name);
        // Ends the test on an unknown name, because c is dereferenced next.
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->TypeName(), name);
    }
}

}  // namespace
}  // namespace engine
