#pragma once

// The intrusive singly linked list node from which tick counters, window
// lists, input key records, pool registry links and object-pool chunks
// derive. A list is a head pointer held by its owner (null when empty); the
// node operations take that pointer's address. A node belongs to at most one
// list at a time. Destroying a node does not unlink it: its owner removes it
// first.
//
// Threads: none of its own; the owner of the list guards it.
class KVLinkedList
{
public:
    KVLinkedList() = default;
    virtual ~KVLinkedList() = default;
    KVLinkedList(const KVLinkedList&) = delete;
    KVLinkedList& operator=(const KVLinkedList&) = delete;

    // Links the node after the last one; a node already in the list stays where it is.
    void AppendTo(KVLinkedList** head)
    {
        if (head == nullptr || IsIn(*head)) {
            return;
        }
        m_Next = nullptr;
        KVLinkedList** link = head;
        while (*link != nullptr) {
            link = &(*link)->m_Next;
        }
        *link = this;
    }

    // Makes the node the head; a node already in the list stays where it is.
    void PrependTo(KVLinkedList** head)
    {
        if (head == nullptr || IsIn(*head)) {
            return;
        }
        m_Next = *head;
        *head = this;
    }

    // Unlinks the node and clears its next; a node not in the list is left alone.
    void Remove(KVLinkedList** head)
    {
        if (head == nullptr) {
            return;
        }
        for (KVLinkedList** link = head; *link != nullptr; link = &(*link)->m_Next) {
            if (*link == this) {
                *link = m_Next;
                m_Next = nullptr;
                return;
            }
        }
    }

    // Delete every node from first along the chain through the virtual
    // destructor. The owner's head pointer is left as it was: the owner
    // sets it to null.
    static void DeleteAll(KVLinkedList* first)
    {
        while (first != nullptr) {
            KVLinkedList* next = first->m_Next;
            delete first;
            first = next;
        }
    }
    // The same, clearing each node's next before deleting it.
    static void DeleteAllDetached(KVLinkedList* first)
    {
        while (first != nullptr) {
            KVLinkedList* next = first->m_Next;
            first->m_Next = nullptr;
            delete first;
            first = next;
        }
    }

    KVLinkedList* GetNext() const { return m_Next; }

private:
    bool IsIn(const KVLinkedList* head) const
    {
        for (const KVLinkedList* node = head; node != nullptr; node = node->m_Next) {
            if (node == this) {
                return true;
            }
        }
        return false;
    }

    KVLinkedList* m_Next = nullptr;
};
