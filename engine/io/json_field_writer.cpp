/*
 * Turns each visited field into a JSON value and passes it to Put, which stores it under its name
 * or, while a list is being walked, appends it to that list's array. The pointer list_ is the one
 * piece of state that decides between the two, and List sets and restores it around its elements.
 */
#include "engine/io/json_field_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/math/number_text.h"

namespace engine {

using nlohmann::json;

JsonFieldWriter::JsonFieldWriter(json& out, RefWriter refWriter)
    : out_(out), refWriter_(std::move(refWriter)) {
    // An object passed in keeps its keys and gains the new ones; anything else is replaced, since
    // named entries need an object.
    if (!out_.is_object()) out_ = json::object();
}

json JsonFieldWriter::FloatJson(float v) {
    // JSON has no infinity or NaN, so these become null, which the reader refuses for a float
    // field.
    if (!std::isfinite(v)) return nullptr;
    // Widening 0.1f directly would give 0.10000000149011612; going through the shortest text gives
    // the double 0.1.
    double shortest = 0.0;
    ParseNumber(ShortestText(v), shortest);
    return shortest;
}

void JsonFieldWriter::Put(std::string_view name, json value) {
    // Inside a list the name is dropped, because elements are told apart by position.
    if (list_)
        list_->push_back(std::move(value));
    else
        out_[std::string(name)] = std::move(value);
}

void JsonFieldWriter::Field(std::string_view name, Vec2& v) {
    Put(name, json::array({FloatJson(v.x), FloatJson(v.y)}));
}

void JsonFieldWriter::Field(std::string_view name, Vec3& v) {
    Put(name, json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}));
}

void JsonFieldWriter::Field(std::string_view name, Quat& v) {
    Put(name, json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)}));
}

void JsonFieldWriter::Field(std::string_view name, Color& v) {
    Put(name, json::array({FloatJson(v.r), FloatJson(v.g), FloatJson(v.b), FloatJson(v.a)}));
}

void JsonFieldWriter::Field(std::string_view name, RefBase& v) {
    Object* target = v.Target();
    Put(name, target ? refWriter_(*target) : json(nullptr));
}

void JsonFieldWriter::Field(std::string_view name, AssetHandleBase& v) {
    Put(name, v.Path().empty() ? json(nullptr) : json(v.Path()));
}

void JsonFieldWriter::EnumField(std::string_view name, int& v, std::span<const char* const> names) {
    // A value without a name is written as its number so nothing is lost from a dump.
    if (v >= 0 && static_cast<size_t>(v) < names.size())
        Put(name, names[static_cast<size_t>(v)]);
    else
        Put(name, v);
}

void JsonFieldWriter::List(std::string_view name, ListAccess& list) {
    json items = json::array();
    json* outer = list_;
    list_ = &items;
    for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    // The outer array must be back in place before Put, or the finished items would be appended to
    // themselves. A list inside a list thus lands in its parent's array.
    list_ = outer;
    Put(name, std::move(items));
}

}  // namespace engine
