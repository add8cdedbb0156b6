/*
 * Splits the action's text into a control path, a component and handler name and an optional
 * integer, then looks up object, component and handler in turn, so a failed lookup says what is
 * missing. Only when all are found and the argument fits is a Binding completed and invoked.
 */
#include "engine/app/InvokeAction.hpp"

#include "engine/app/ScriptRunner.hpp"
#include "engine/core/Binding.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

void addInvokeAction(ScriptRunner& script) {
  script.addAction("invoke", [&script](const std::string& rest, const std::vector<std::string>& args) {
    const char* usage = "expected: invoke PATH Component.handler [ARG]";
    if (args.size() < 2) return ActionResult::fail(usage);
    // The call is the last word, or the one before an integer argument.
    long long number = 0;
    // "Panel/Row Shop.buy 3" gives the path "Panel/Row" and argument 3, while "Row 3 Shop.buy" has
    // no argument and keeps "Row 3" as its path. Three words are required so that a path is left
    // over.
    const bool withArg = args.size() >= 3 && ScriptRunner::parseInt(args.back(), number);
    std::string path;
    std::vector<std::string> tail;
    if (!ScriptRunner::splitTrailing(rest, withArg ? 2 : 1, path, tail)) return ActionResult::fail(usage);
    const auto dot = tail[0].find('.');
    // Both sides of the first dot must hold something: ".buy" and "Shop." get the usage message.
    if (dot == std::string::npos || dot == 0 || dot + 1 == tail[0].size()) return ActionResult::fail(usage);
    Binding binding;
    binding.component = tail[0].substr(0, dot);
    binding.handler = tail[0].substr(dot + 1);
    if (withArg) binding.arg = static_cast<int>(number);

    std::string why;
    GameObject* target = script.resolveControl(path, why);
    if (!target) return ActionResult::fail(why);
    Component* component = target->getComponentByName(binding.component);
    if (!component) return ActionResult::fail("'" + target->path() + "' has no " + binding.component + " component");
    const HandlerInfo* handler = component->type().handler(binding.handler);
    if (!handler) return ActionResult::fail(binding.component + " has no handler '" + binding.handler + "'");
    if (handler->takesInt != withArg) {
      return ActionResult::fail(binding.component + "." + binding.handler + (handler->takesInt ? " takes" : " takes no") +
                                " integer argument");
    }
    binding.target = Ref<GameObject>::to(target);
    binding.invoke();
    return ActionResult::done();
  });
}

}  // namespace engine
