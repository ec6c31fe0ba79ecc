/*
 * Copies reflected fields between components through a flat list of values. Recorder and Player
 * are both visitors passed to Reflect(): the first appends each field, the second reads them back
 * in the same sequence. Names are not stored, so source and target must visit the same fields in
 * the same order.
 */
#include "engine/scene/field_tape.h"

#include "engine/scene/component.h"

namespace engine {

namespace {

class Recorder final : public FieldVisitor {
  public:
    explicit Recorder(std::vector<FieldTape::Value>& out) : out_(out) {}
    void Field(std::string_view, bool& v) override { out_.emplace_back(v); }
    void Field(std::string_view, int& v) override { out_.emplace_back(v); }
    void Field(std::string_view, float& v) override { out_.emplace_back(v); }
    void Field(std::string_view, std::string& v) override { out_.emplace_back(v); }
    void Field(std::string_view, Vec2& v) override { out_.emplace_back(v); }
    void Field(std::string_view, Vec3& v) override { out_.emplace_back(v); }
    void Field(std::string_view, Quat& v) override { out_.emplace_back(v); }
    void Field(std::string_view, Color& v) override { out_.emplace_back(v); }
    void Field(std::string_view, RefBase& v) override {
        out_.emplace_back(FieldTape::RefValue{v.Target()});
    }
    // Only the address of the source's handle is kept, so the source component must outlive
    // playback of the tape.
    void Field(std::string_view, AssetHandleBase& v) override {
        out_.emplace_back(FieldTape::AssetValue{&v});
    }
    void EnumField(std::string_view, int& v, std::span<const char* const>) override {
        out_.emplace_back(v);
    }
    void List(std::string_view, ListAccess& list) override {
        // The size goes ahead of the elements: a float list {25, 50} becomes the three entries 2,
        // 25, 50.
        out_.emplace_back(list.Size());
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }

  private:
    std::vector<FieldTape::Value>& out_;
};

class Player final : public FieldVisitor {
  public:
    Player(const std::vector<FieldTape::Value>& in, const FieldTape::ObjectMap& remap)
        : in_(in), remap_(remap) {}
    // A missing entry or one of another type leaves the field unchanged. The position advances
    // either way, so later fields stay aligned.
    template <class T>
    void Take(T& v) {
        if (at_ < in_.size())
            if (auto* p = std::get_if<T>(&in_[at_])) v = *p;
        ++at_;
    }
    void Field(std::string_view, bool& v) override { Take(v); }
    void Field(std::string_view, int& v) override { Take(v); }
    void Field(std::string_view, float& v) override { Take(v); }
    void Field(std::string_view, std::string& v) override { Take(v); }
    void Field(std::string_view, Vec2& v) override { Take(v); }
    void Field(std::string_view, Vec3& v) override { Take(v); }
    void Field(std::string_view, Quat& v) override { Take(v); }
    void Field(std::string_view, Color& v) override { Take(v); }
    void Field(std::string_view, RefBase& v) override {
        FieldTape::RefValue r;
        Take(r);
        // A target inside the copied set is swapped for its copy; one outside it, or null, is
        // assigned as recorded.
        auto it = remap_.find(r.target);
        v.Assign(it != remap_.end() ? it->second : r.target);
    }
    void Field(std::string_view, AssetHandleBase& v) override {
        FieldTape::AssetValue a;
        Take(a);
        if (a.source) v.CopyFrom(*a.source);
    }
    void EnumField(std::string_view, int& v, std::span<const char* const>) override { Take(v); }
    void List(std::string_view, ListAccess& list) override {
        size_t n = 0;
        Take(n);
        // Resize before visiting, so that each recorded element has a place to go; if no size
        // could be read, n stays 0 and the list is emptied.
        list.Resize(n);
        for (size_t i = 0; i < n; ++i) list.VisitElement(i, *this);
    }

  private:
    const std::vector<FieldTape::Value>& in_;
    const FieldTape::ObjectMap& remap_;
    size_t at_ = 0;
};

}  // namespace

void FieldTape::Record(Component& source) {
    // Clearing first lets one tape serve many components in turn.
    values_.clear();
    Recorder r(values_);
    source.Reflect(r);
}

void FieldTape::Play(Component& target, const ObjectMap& remap) const {
    Player p(values_, remap);
    target.Reflect(p);
}

}  // namespace engine
