/*
 * Stores local placement and derives world placement from the chain of parents. Setters end in
 * MarkChanged, which invalidates the cached matrices of the whole subtree; localToWorld rebuilds
 * them when next asked. World setters convert into the parent's space and go through the local
 * setters, so there is one path for changes.
 */
#include "engine/scene/transform.h"

#include "engine/scene/scene_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace vt {

namespace {
// One counter serves all transforms, so a new stamp is larger than any handed out before.
std::uint64_t g_stamp = 1;
}

SceneObject* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->transform().children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), owner_) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->transform().children_;
  // Removing first makes the index the final position: in A, B, C, moving A to 2 leaves B, C and
  // then gives B, C, A.
  std::erase(siblings, owner_);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, owner_);
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::MarkChanged() {
  worldDirty_ = true;
  changeStamp_ = ++g_stamp;
  // Descends even into children that are already dirty, because their stamps must grow too.
  for (SceneObject* c : children_) c->transform().MarkChanged();
}

// The angles as set are kept because a quaternion cannot return, say, 370 degrees.
Vec3 Transform::localEulerAngles() const { return eulerValid_ ? localEuler_ : QuatToEuler(localRotation_); }

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkChanged();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  eulerValid_ = false;
  MarkChanged();
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
  localRotation_ = EulerToQuat(degrees);
  localEuler_ = degrees;
  eulerValid_ = true;
  MarkChanged();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkChanged();
}

const Mat4& Transform::localToWorld() const {
  if (worldDirty_) {
    // Read from the right: scale, then rotation, then translation. The parent's matrix comes from
    // the same call, so dirty ancestors are rebuilt on the way.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->transform().localToWorld() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
  // Multiplies the rotations alone, as the world matrix also contains scale.
  Quat q = localRotation_;
  for (const SceneObject* p = parent_; p; p = p->parent()) q = p->transform().localRotation_ * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  // A per-axis product, which ignores the skew that rotated children of unevenly scaled parents
  // get.
  Vec3 s = localScale_;
  for (const SceneObject* p = parent_; p; p = p->parent()) s *= p->transform().localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  SetLocalPosition(Vec3(glm::inverse(parent_->transform().localToWorld()) * Vec4(world, 1)));
}

void Transform::SetRotation(const Quat& world) {
  if (!parent_) {
    SetLocalRotation(world);
    return;
  }
  // World is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(glm::inverse(parent_->transform().rotation()) * world);
}

void Transform::Translate(const Vec3& delta, bool inWorldSpace) {
  if (inWorldSpace) SetPosition(position() + delta);
  else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool inWorldSpace) {
  const Quat r = EulerToQuat(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (inWorldSpace) SetRotation(r * rotation());
  else SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  const Vec3 dir = worldTarget - position();
  if (glm::length(dir) < 1e-6f) return;
  const Vec3 f = glm::normalize(dir);
  Vec3 r = glm::cross(worldUp, f);
  // With the default up, looking straight up gives f = (0, 1, 0) and a zero cross product; the z
  // axis then yields r = (-1, 0, 0) and u = (0, 0, 1).
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  // Columns are the world images of the local x, y and z axes.
  const glm::mat3 m(r, u, f);
  SetRotation(glm::quat_cast(m));
}

bool Transform::IsChildOf(const SceneObject* ancestor) const {
  // The walk starts at the owner, so an object counts as a child of itself.
  for (const SceneObject* o = owner_; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace vt
