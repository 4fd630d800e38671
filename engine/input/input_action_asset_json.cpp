// InputActionAsset::FromJson: the asset read from the JSON text of the input-actions format.
//
// Every value is read through the engine's JSON reader, each object of the text as a reader named by
// its place ("input actions 'PlayerInput': maps[0] 'Player': actions[2] 'Touch'"), so that every error
// names the asset, the place and the field; FromJson hands them on as InputActionError. Unlike the
// data assets, this format takes null for a field that is left out.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/json_reader.hpp"
#include "engine/input/input_actions_internal.hpp"
#include "engine/json/json_text.hpp"
#include "engine/log/log.hpp"

namespace engine {

using detail::ControlSource;
using detail::InputBound;
using detail::LowerText;
using detail::ResolveControlPath;
using detail::SameText;

namespace {

// The object at `where` ("maps[0] 'Player'"; "" for the whole text) of asset `asset`.
JsonReader Place(const nlohmann::json& value, const std::string& asset, const std::string& where) {
  // The label grows with the place: an empty `where` gives "input actions 'PlayerInput'", while
  // "maps[0]" gives "input actions 'PlayerInput': maps[0]". The reader is built before the type
  // check so that even "expected object" names the spot.
  JsonReader place(value, fmt::format("input actions '{}'{}{}", asset, where.empty() ? "" : ": ", where));
  if (!value.is_object()) place.FailExpected("object");
  return place;
}

// A string field; null or left out gives `fallback`, or "field 'x' is missing" when it is required.
std::string Text(const JsonReader& place, std::string_view field, bool required, std::string fallback = {}) {
  // The optional keeps "no value" apart from an empty string: a field given as "" passes
  // `required` and is returned as "", which is why callers that need a real name test for
  // emptiness themselves.
  std::optional<std::string> value;
  place.Field(field, value);
  if (value) return std::move(*value);
  if (required) place.Fail(fmt::format("field '{}' is missing", field));
  return fallback;
}

// `fallback` stands in for a null or left-out field only; an explicit false overrides a fallback
// of true.
bool Flag(const JsonReader& place, std::string_view field, bool fallback) {
  std::optional<bool> value;
  place.Field(field, value);
  return value.value_or(fallback);
}

// An array field; nullptr when it is null or left out (or "field 'x' is missing" when required).
const nlohmann::json* List(const JsonReader& place, std::string_view field, bool required) {
  // `Has` comes first, so `Member` is asked only for a field that is there. An empty array is not
  // the same as a missing one: it comes back as a pointer to a list of no elements.
  if (!place.Has(field) || place.Member(field).Value().is_null()) {
    if (required) place.Fail(fmt::format("field '{}' is missing", field));
    return nullptr;
  }
  JsonReader list = place.Member(field);
  if (!list.Value().is_array()) list.FailExpected("array");
  // The pointer is used after `list` is gone, so it has to refer to the parsed document itself.
  // FromJson keeps that document in `root` for as long as it walks the lists.
  return &list.Value();
}

// The result is a view into the caller's characters and lives no longer than they do; text of
// nothing but spaces gives an empty view. The casts are needed because std::isspace is undefined
// for a negative char.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Parameters stay in the order written, repeats included, with their names in lower case; the
// interaction's name keeps its own spelling.
struct Interaction {
  std::string name;
  std::vector<std::pair<std::string, float>> params;
};

// "Press(behavior=2),Hold" -> [{Press, {behavior: 2}}, {Hold}]
std::vector<Interaction> ParseInteractions(std::string_view text, const JsonReader& place) {
  // Walks the text once with `i`, one interaction per pass. Empty text gives an empty list, and a
  // separator at the very end is accepted ("Press," is one interaction), but a separator with no
  // name before it fails. FromJson also uses this for composite paths, which have the same
  // name(parameter=number) shape.
  std::vector<Interaction> out;
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  while (true) {
    skipSpace();
    if (i >= text.size()) break;
    Interaction it;
    // The name ends only at '(' , ',' or ';', so spaces inside it belong to it: "Press Hold" is
    // one name, not two.
    size_t start = i;
    while (i < text.size() && text[i] != '(' && text[i] != ',' && text[i] != ';') ++i;
    it.name = std::string(text.substr(start, i - start));
    while (!it.name.empty() && std::isspace(static_cast<unsigned char>(it.name.back()))) it.name.pop_back();
    if (it.name.empty()) place.Fail(fmt::format("field 'interactions': no interaction name in \"{}\"", text));
    if (i < text.size() && text[i] == '(') {
      size_t close = text.find(')', i);
      if (close == std::string_view::npos)
        place.Fail(fmt::format("field 'interactions': missing ')' in \"{}\"", text));
      // Hand-edited files: spaces around names and values, and a comma after the last parameter.
      std::string_view params = text.substr(i + 1, close - i - 1);
      size_t p = 0;
      // The bound is <= so that an empty last piece still gets its turn. In "behavior=2," the
      // comma is at 10, so p becomes 11, the size; substr(11) is still valid and empty, and the
      // loop ends through `last`. With < the loop would end there too, but p > size would never be
      // allowed to reach substr, which throws.
      while (p <= params.size()) {
        size_t comma = params.find(',', p);
        std::string_view one = Trim(params.substr(p, comma == std::string_view::npos ? std::string_view::npos : comma - p));
        const bool last = comma == std::string_view::npos;
        if (one.empty()) {
          if (last) break;  // "()" or a comma after the last parameter
          place.Fail(fmt::format("field 'interactions': an empty parameter in \"{}\"", text));
        }
        auto eq = one.find('=');
        float value = 0;
        std::string_view name = eq == std::string_view::npos ? one : Trim(one.substr(0, eq));
        std::string valueText = eq == std::string_view::npos ? "" : std::string(Trim(one.substr(eq + 1)));
        // from_chars ignores the locale and stops at the first character it can't use, so `end` is
        // compared as well: "2x" parses as 2 but leaves "x" and is refused. An empty value, as in
        // "behavior=", fails through `ec`.
        auto [end, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
        if (name.empty() || eq == std::string_view::npos || ec != std::errc() ||
            end != valueText.data() + valueText.size())
          place.Fail(fmt::format("field 'interactions': parameter \"{}\" is not name=number", one));
        // Lower case here is what lets FromJson compare with plain "presspoint" when the file says
        // "pressPoint".
        it.params.emplace_back(LowerText(name), value);
        if (last) break;
        p = comma + 1;
      }
      i = close + 1;
    }
    out.push_back(std::move(it));
    skipSpace();
    // After an interaction only a separator or the end may follow: "Hold(duration=1) Press" fails
    // at the 'P'. Stepping over the separator lets the next pass start at a name.
    if (i < text.size()) {
      if (text[i] != ',' && text[i] != ';')
        place.Fail(fmt::format("field 'interactions': unexpected '{}' in \"{}\"", text[i], text));
      ++i;
    }
  }
  return out;
}

// Expects a type name to be there: FromJson works one out from the older fields before calling
// when the text is empty. `Fail` must not return, since no value follows it.
InputActionType ParseType(const std::string& s, const JsonReader& place) {
  if (SameText(s, "Value")) return InputActionType::Value;
  if (SameText(s, "Button")) return InputActionType::Button;
  if (SameText(s, "PassThrough")) return InputActionType::PassThrough;
  place.Fail(fmt::format("field 'type': expected Value, Button or PassThrough, got '{}'", s));
}

}  // namespace

// The try block spans the whole function. Maps are read first, each with its actions before its
// bindings, because bindings look actions up by name; interactions are settled once both are
// known. Any failure drops the half-built asset through its unique_ptr, so a caller gets a
// complete asset or an exception.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json, std::string_view sourceName) try {
  nlohmann::json root;
  std::string label = sourceName.empty() ? "<text>" : std::string(sourceName);
  try {
    root = ParseJsonText(json);
  } catch (const JsonTextError& e) {
    throw InputActionError(fmt::format("input actions '{}': not valid JSON: {}", label, e.what()));
  }
  auto asset = std::unique_ptr<InputActionAsset>(new InputActionAsset());
  asset->_name = Text(Place(root, label, ""), "name", false);
  // The asset's own name labels messages only when the caller gave no source name. It can't be
  // known before the first read, so the root is wrapped twice: once to read the name, then again
  // under the final label.
  if (sourceName.empty() && !asset->_name.empty()) label = asset->_name;
  const JsonReader top = Place(root, label, "");

  // With `required` set, List fails instead of giving nullptr, so the dereference holds.
  const nlohmann::json& maps = *List(top, "maps", true);
  for (size_t mi = 0; mi < maps.size(); ++mi) {
    const auto& jm = maps[mi];
    std::string mw = fmt::format("maps[{}]", mi);
    // The name is read under the bare index, then added to the place: a missing name is reported
    // at "maps[0]", later errors at "maps[0] 'Player'". Actions, bindings and schemes follow the
    // same two steps.
    std::string mapName = Text(Place(jm, label, mw), "name", true);
    mw += " '" + mapName + "'";
    const JsonReader m = Place(jm, label, mw);
    if (mapName.empty()) m.Fail("field 'name' is empty");
    if (asset->FindActionMap(mapName) != nullptr) m.Fail("a map of that name comes earlier");
    auto map = std::make_unique<InputActionMap>(*asset, mapName, Text(m, "id", false));

    // Interactions are parsed with their action but applied after the bindings, which may add
    // more. `where` and `place` keep the action's position for messages given that late.
    struct PendingInteraction {
      std::vector<Interaction> list;
      std::string where;
      JsonReader place;
    };
    // Runs parallel to map->_actions: entry n belongs to action n. Each pass of the loop below
    // must push to both or to neither.
    std::vector<PendingInteraction> actionInteractions;
    if (const auto* actions = List(m, "actions", false)) {
      for (size_t ai = 0; ai < actions->size(); ++ai) {
        const auto& ja = (*actions)[ai];
        std::string aw = fmt::format("{}: actions[{}]", mw, ai);
        std::string name = Text(Place(ja, label, aw), "name", true);
        aw += " '" + name + "'";
        const JsonReader a = Place(ja, label, aw);
        if (name.empty()) a.Fail("field 'name' is empty");
        if (map->FindAction(name) != nullptr) a.Fail("an action of that name comes earlier in the map");
        // The older file form has no "type": "passThrough" and the expected control ("expectedControlLayout"
        // there) say what the action is.
        std::string olderExpected = Text(a, "expectedControlLayout", false);
        // The newer field wins when both are present; the older one is only its fallback.
        std::string expected = Text(a, "expectedControlType", false, olderExpected);
        std::string typeName = Text(a, "type", false);
        // For example, "passThrough": true gives PassThrough whatever control is expected; without
        // it, an expected "Button" gives Button and anything else gives Value.
        if (typeName.empty())
          typeName = Flag(a, "passThrough", false) ? "PassThrough" : SameText(expected, "Button") ? "Button" : "Value";
        auto type = ParseType(typeName, a);
        // Left out, the check is on for Value actions and off for Button and PassThrough.
        bool initial = Flag(a, "initialStateCheck", type == InputActionType::Value);
        auto action = std::make_unique<InputAction>(*map, name, Text(a, "id", false), type, expected, initial);
        // "modifiers" is the older form's name for interactions.
        std::string modifiers = Text(a, "modifiers", false);
        actionInteractions.push_back({ParseInteractions(Text(a, "interactions", false, modifiers), a), aw, a});
        if (!Text(a, "processors", false).empty())
          Log::Warning(fmt::format("input actions '{}': {}: processors are not supported and are ignored", label, aw));
        map->_actions.push_back(std::move(action));
      }
    }

    if (const auto* bindings = List(m, "bindings", false)) {
      bool inComposite = false;                 // the bindings after a composite are its parts
      InputBound* composite = nullptr;  // the supported 2D composite that parts attach to
      for (size_t bi = 0; bi < bindings->size(); ++bi) {
        const auto& jb = (*bindings)[bi];
        std::string bw = fmt::format("{}: bindings[{}]", mw, bi);
        const JsonReader unnamed = Place(jb, label, bw);
        InputBinding b;
        b.name = Text(unnamed, "name", false);
        b.id = Text(unnamed, "id", false);
        b.path = Text(unnamed, "path", true);
        bw += " '" + b.path + "'";
        const JsonReader at = Place(jb, label, bw);
        std::string modifiers = Text(at, "modifiers", false);
        b.interactions = Text(at, "interactions", false, modifiers);
        b.processors = Text(at, "processors", false);
        if (!b.processors.empty())
          Log::Warning(fmt::format("input actions '{}': {}: processors ('{}') are not supported and are ignored", label, bw,
                                   b.processors));
        b.groups = Text(at, "groups", false);
        b.action = Text(at, "action", false);
        b.isComposite = Flag(at, "isComposite", false);
        b.isPartOfComposite = Flag(at, "isPartOfComposite", false);
        if (b.isComposite && b.isPartOfComposite) at.Fail("a binding cannot be a composite and a part of one");
        auto bindingInteractions = ParseInteractions(b.interactions, at);
        // Taken before the push, so it is this binding's own position. Each binding that gets this
        // far is stored, even one that ends up driving nothing.
        size_t index = map->_bindings.size();
        map->_bindings.push_back(b);

        // A name that matches no action fails the load, while an empty one is allowed: parts need
        // no action of their own, and other bindings only get a warning below.
        InputAction* action = b.action.empty() ? nullptr : map->FindAction(b.action);
        if (!b.action.empty() && action == nullptr)
          at.Fail(fmt::format("field 'action': the map has no action '{}'", b.action));
        // A part fills a slot of the composite before it and never becomes a bound control itself.
        // `inComposite` without `composite` means that the composite was passed over, so its parts
        // are skipped quietly instead of failing.
        if (b.isPartOfComposite) {
          if (!inComposite) at.Fail("a composite part must follow its composite binding");
          if (composite == nullptr) continue;  // part of a composite that binds to nothing
          static const char* kParts[] = {"up", "down", "left", "right"};
          // The slot is the position in kParts, so "left" goes to parts[2]; a second "left"
          // replaces the first.
          int slot = -1;
          for (int i = 0; i < 4; ++i)
            if (SameText(b.name, kParts[i])) slot = i;
          auto control = ResolveControlPath(b.path);
          if (slot < 0) {
            Log::Warning(fmt::format("input actions '{}': {}: '{}' is no part of a 2D vector; ignored", label, bw, b.name));
          } else if (control.source == ControlSource::None || control.IsVector()) {
            Log::Warning(fmt::format("input actions '{}': {}: no button of this engine has this path; it binds to nothing",
                                     label, bw));
          } else {
            composite->parts[slot] = control;
          }
          continue;
        }
        // Any binding that is not a part closes the composite before it. `composite` is set again
        // only at the end of the pass, once a new one has been accepted, so parts can't attach to
        // a composite that was turned down.
        composite = nullptr;
        inComposite = b.isComposite;
        if (action == nullptr) {
          Log::Warning(fmt::format("input actions '{}': {}: the binding has no action", label, bw));
          continue;
        }
        action->_bindingIndices.push_back(index);
        if (!bindingInteractions.empty()) {  // interactions act on the whole action
          // The position found in _actions is also the index into actionInteractions. The search
          // succeeds because `action` came from this same map.
          auto owner = std::find_if(map->_actions.begin(), map->_actions.end(), [&](const auto& a) { return a.get() == action; });
          auto& list = actionInteractions[static_cast<size_t>(owner - map->_actions.begin())].list;
          // Added behind the action's own, and the last to set a parameter wins:
          // "Press(behavior=1)" on the action and "Press(behavior=2)" on a binding give 2.
          list.insert(list.end(), bindingInteractions.begin(), bindingInteractions.end());
        }
        auto bound = std::make_unique<InputBound>();
        InputAction::ValueKind kind;
        if (b.isComposite) {
          // Without a '(' find gives npos and substr takes the whole path; "2DVector(mode=1)"
          // becomes "2dvector".
          std::string type = LowerText(b.path.substr(0, b.path.find('(')));
          if (type != "2dvector" && type != "dpad") {
            Log::Warning(fmt::format("input actions '{}': {}: composite '{}' is not supported; it binds to nothing", label,
                                     bw, b.path));
            continue;
          }
          // Only the default mode (digital, normalized) is read; any other parameter is named.
          if (auto open = b.path.find('('); open != std::string::npos) {
            for (const auto& composed : ParseInteractions(b.path, at))
              for (const auto& [key, value] : composed.params)
                if (!(key == "mode" && value == 1))
                  Log::Warning(fmt::format("input actions '{}': {}: composite parameter '{}={}' is not supported and is "
                                           "ignored; the vector reads as digital, normalized",
                                           label, bw, key, value));
          }
          bound->composite = true;
          kind = InputAction::ValueKind::Vector2;
        } else {
          bound->control = ResolveControlPath(b.path);
          if (bound->control.source == ControlSource::None) {
            Log::Warning(fmt::format("input actions '{}': {}: no control of this engine has this path; it binds to nothing",
                                     label, bw));
            continue;
          }
          kind = bound->control.IsVector() ? InputAction::ValueKind::Vector2 : InputAction::ValueKind::Float;
        }
        // The first binding accepted fixes what the action reads. If it is a button, a later stick
        // or 2D composite is left out with a warning, and so are that composite's parts.
        if (action->_kind != InputAction::ValueKind::None && action->_kind != kind) {
          Log::Warning(fmt::format("input actions '{}': {}: action '{}' already reads {} values; this binding is ignored",
                                   label, bw, action->Name(),
                                   action->_kind == InputAction::ValueKind::Float ? "button" : "vector"));
          continue;
        }
        action->_kind = kind;
        action->_bound.push_back(std::move(bound));
        // The raw pointer stays good while _bound grows, since the vector moves the unique_ptrs
        // and not the InputBound they own.
        if (action->_bound.back()->composite) composite = action->_bound.back().get();
      }
    }

    // interactions, per action (from the action, else from its bindings)
    for (size_t ai = 0; ai < map->_actions.size(); ++ai) {
      auto& action = *map->_actions[ai];
      for (const auto& it : actionInteractions[ai].list) {
        if (!SameText(it.name, "Press")) {
          Log::Warning(fmt::format("input actions '{}': {}: interaction '{}' is not supported and is ignored", label,
                                   actionInteractions[ai].where, it.name));
          continue;
        }
        for (const auto& [key, value] : it.params) {
          if (key == "behavior") {
            // The exact comparison also refuses fractions such as 1.5, so the cast to int loses
            // nothing and gives one of the three known values.
            if (value != 0 && value != 1 && value != 2)
              actionInteractions[ai].place.Fail(
                  fmt::format("field 'interactions': Press behavior {} is not 0, 1 or 2", value));
            action._behavior = static_cast<InputAction::PressBehavior>(static_cast<int>(value));
          } else if (key == "presspoint") {
            action._pressPoint = value;
          }
        }
      }
    }
    // Added only when complete, so the duplicate-name test above sees just the maps before this
    // one.
    asset->_maps.push_back(std::move(map));
  }

  // Optional: null or left out leaves the asset without schemes.
  if (const auto* schemes = List(top, "controlSchemes", false)) {
    for (size_t si = 0; si < schemes->size(); ++si) {
      const auto& js = (*schemes)[si];
      std::string sw = fmt::format("controlSchemes[{}]", si);
      InputControlScheme scheme;
      scheme.name = Text(Place(js, label, sw), "name", true);
      sw += " '" + scheme.name + "'";
      const JsonReader s = Place(js, label, sw);
      scheme.bindingGroup = Text(s, "bindingGroup", false);
      if (const auto* devices = List(s, "devices", false))
        for (size_t di = 0; di < devices->size(); ++di) {
          const JsonReader d = Place((*devices)[di], label, fmt::format("{}: devices[{}]", sw, di));
          std::string devicePath = Text(d, "devicePath", true);
          bool isOptional = Flag(d, "isOptional", false);
          scheme.devices.push_back({std::move(devicePath), isOptional, Flag(d, "isOR", false)});
        }
      asset->_schemes.push_back(std::move(scheme));
    }
  }
  return asset;
} catch (const AssetFormatError& e) {
  // The message already names asset, place and field, so it is passed on unchanged. The handlers
  // can use the parameters but not `label`, because the locals of a function try block are gone by
  // then.
  throw InputActionError(e.what());
} catch (const nlohmann::json::exception& e) {
  // The walk checks each value's type first; whatever the library still refuses keeps the promise.
  throw InputActionError(fmt::format("input actions '{}': {}", sourceName.empty() ? "<text>" : sourceName,
                                     WithoutJsonExceptionId(e.what())));
}

}  // namespace engine
