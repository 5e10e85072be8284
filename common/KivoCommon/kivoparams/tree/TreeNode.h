#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Kivo {

// The child list and parent link shared by the engine-side tree nodes and the
// GUI-side mirror nodes. T derives from TreeNode<T>. A node owns its children
// through shared pointers (no entry is ever null) and knows its parent by a
// plain pointer: null for a root and for a node that is not in a list. Every
// operation that takes a node out of a list clears its parent link, so a node
// never points to a parent that no longer lists it.
//
// The list operations are protected: each derived node decides what to
// report around them. They report nothing themselves.
//
// Thread affinity: none of its own; a tree is used by one thread (the
// engine-side tree on its set's thread, the mirror on the GUI thread).
template<typename T>
class TreeNode
{
public:
    using Pointer = std::shared_ptr<T>;
    using Children = std::vector<Pointer>;

    const Children& children() const { return m_children; }
    T* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }

    // The position of child among the children, compared by identity; -1 when
    // it is not listed.
    int indexOf(const T* child) const
    {
        for (size_t i = 0; i < m_children.size(); ++i)
            if (m_children[i].get() == child)
                return int(i);
        return -1;
    }

    // The position in the parent's children; -1 without parent or when the
    // parent does not list this node.
    int indexInParent() const { return m_parent ? node(*m_parent).indexOf(self()) : -1; }

    // Whether this node is ancestor itself or lies below it.
    bool isSameOrBelow(const T* ancestor) const
    {
        for (const T* at = self(); at; at = node(*at).m_parent)
            if (at == ancestor)
                return true;
        return false;
    }

protected:
    TreeNode() = default;
    ~TreeNode() = default;
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    void attachChild(Pointer child)
    {
        node(*child).m_parent = self();
        m_children.push_back(std::move(child));
    }

    // False, changing nothing, when position is beyond the end; the end
    // itself appends.
    bool attachChildAt(Pointer child, size_t position)
    {
        if (position > m_children.size())
            return false;
        node(*child).m_parent = self();
        m_children.insert(m_children.begin() + std::ptrdiff_t(position), std::move(child));
        return true;
    }

    // The child at index, out of the list and without parent; null when the
    // index is outside the list.
    Pointer detachChildAt(size_t index)
    {
        if (index >= m_children.size())
            return nullptr;
        Pointer child = std::move(m_children[index]);
        m_children.erase(m_children.begin() + std::ptrdiff_t(index));
        node(*child).m_parent = nullptr;
        return child;
    }

    // Takes child out by identity; false when it is no child of this node.
    bool detachChild(const T* child)
    {
        const int index = indexOf(child);
        return index >= 0 && detachChildAt(size_t(index)) != nullptr;
    }

    // Moves the child at sourceIndex of source to position of destination
    // (counted in the destination's list as it was before the move; within one
    // list a later position is reduced by one). Refused (false, nothing
    // changes) when the source index is outside the source's list, the
    // position is beyond the destination's end, or the destination is the
    // moving node or lies below it.
    static bool moveChild(T& source, size_t sourceIndex, T& destination, size_t position)
    {
        TreeNode& from = node(source);
        TreeNode& to = node(destination);
        if (sourceIndex >= from.m_children.size() || position > to.m_children.size())
            return false;
        const T* moving = from.m_children[sourceIndex].get();
        if (to.isSameOrBelow(moving))
            return false;
        Pointer child = from.detachChildAt(sourceIndex);
        if (&from == &to && sourceIndex < position)
            --position;
        to.attachChildAt(std::move(child), position);
        return true;
    }

private:
    static TreeNode& node(T& t) { return t; }
    static const TreeNode& node(const T& t) { return t; }
    T* self() { return static_cast<T*>(this); }
    const T* self() const { return static_cast<const T*>(this); }

    Children m_children;
    T* m_parent = nullptr;
};

} // namespace Kivo
