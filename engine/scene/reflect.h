#pragma once
// Field reflection: each component lists its serialised fields once, in Reflect().
// The same list drives loading from files, instantiate's copy and the debug dump.
// Runtime-only state is simply not listed.

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/ref.h"

namespace engine {

class FieldVisitor;

// A loaded asset referenced by path (mesh, material, clip, sprite, prefab).
// The concrete handle knows how to resolve its path through the resources.
class AssetHandleBase {
  public:
    virtual ~AssetHandleBase() = default;
    virtual const char* AssetKind() const = 0;
    const std::string& Path() const { return path_; }
    // Shares the other handle's path and loaded asset (same concrete type only).
    virtual void CopyFrom(const AssetHandleBase& other) = 0;

  protected:
    std::string path_;
};

// A list field seen without its element type.
class ListAccess {
  public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    // Visits element i as a field named "" through the same visitor.
    virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, Vec2& v) = 0;
    virtual void Field(std::string_view name, Vec3& v) = 0;
    virtual void Field(std::string_view name, Quat& v) = 0;
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void Field(std::string_view name, RefBase& v) = 0;
    virtual void Field(std::string_view name, AssetHandleBase& v) = 0;
    // An enum stored as its value, written in files by name.
    virtual void EnumField(std::string_view name, int& v, std::span<const char* const> names) = 0;
    virtual void List(std::string_view name, ListAccess& list) = 0;

    template <class E>
    void Enum(std::string_view name, E& e, std::span<const char* const> names) {
        int raw = static_cast<int>(e);
        EnumField(name, raw, names);
        e = static_cast<E>(raw);
    }

    template <class T>
    void List(std::string_view name, std::vector<T>& vec);
};

namespace detail {

template <class T>
class VectorListAccess final : public ListAccess {
  public:
    explicit VectorListAccess(std::vector<T>& v) : v_(v) {}
    size_t Size() const override { return v_.size(); }
    void Resize(size_t n) override { v_.resize(n); }
    void VisitElement(size_t i, FieldVisitor& visitor) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = v_[i];
            visitor.Field("", b);
            v_[i] = b;
        } else {
            visitor.Field("", v_[i]);
        }
    }

  private:
    std::vector<T>& v_;
};

}  // namespace detail

template <class T>
void FieldVisitor::List(std::string_view name, std::vector<T>& vec) {
    detail::VectorListAccess<T> access(vec);
    List(name, static_cast<ListAccess&>(access));
}

}  // namespace engine
