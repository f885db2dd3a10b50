/*
 * Holds raw object pointers in a vector whose size is the capacity, with count_ marking the used
 * slots, and deletes them on release when OwnsObjects is set. The sorted list places each item at
 * the slot that a binary search over KeyOf and Compare gives, through the shared InsertAt.
 */
#include "archive/object_list.h"

#include <algorithm>

#include "platform/exceptions.h"

TObjectList::~TObjectList() {
  ReleaseItems();
}

// The destructor's FreeAll, without virtual dispatch and without throwing.
void TObjectList::ReleaseItems() noexcept {
  if (OwnsObjects) {
    for (int32_t i = 0; i < count_; ++i) delete items_[static_cast<size_t>(i)];
  }
  items_.clear();
  count_ = capacity_ = 0;
}

void TObjectList::Error() const {
  throw EListError("");
}

// Steps of 4, 8 and 16 while the list is small, then a quarter of its size, so that a
// directory of a million entries is not copied a million / 16 times.
void TObjectList::Grow() {
  // Starting from capacity 0, the steps give capacities of 4, 8, 16, 32, 48, 64, 80, then 100, 125
  // and so on.
  const int64_t step = capacity_ > 64 ? capacity_ / 4 : capacity_ > 8 ? 16 : capacity_ > 4 ? 8 : 4;
  SetCapacity(static_cast<int32_t>(std::min<int64_t>(capacity_ + step, kMaxCapacity)));
}

TObject* TObjectList::Get(int32_t index) const {
  if (index < 0 || index >= count_) Error();
  return items_[static_cast<size_t>(index)];
}

void TObjectList::SetCapacity(int32_t n) {
  if (n == capacity_) return;
  if (n < count_ || n > kMaxCapacity) Error();
  items_.resize(static_cast<size_t>(n));
  // shrink_to_fit lets a lowered capacity give its memory back.
  items_.shrink_to_fit();
  capacity_ = n;
}

void TObjectList::SetCount(int32_t n) {
  if (n < 0 || n > kMaxCapacity) Error();
  if (n > capacity_) SetCapacity(n);
  // New slots read as null; lowering the count deletes no objects.
  for (int32_t i = count_; i < n; ++i) items_[static_cast<size_t>(i)] = nullptr;
  count_ = n;
}

int32_t TObjectList::Add(TObject* item) {
  if (count_ == capacity_) Grow();
  items_[static_cast<size_t>(count_)] = item;
  return count_++;
}

void TObjectList::InsertAt(int32_t index, TObject* item) {
  if (index < 0 || index > count_) Error();
  if (count_ == capacity_) Grow();
  // copy_backward moves the tail up one slot starting from its end, so overlapping items are not
  // overwritten before they move.
  std::copy_backward(items_.begin() + index, items_.begin() + count_, items_.begin() + count_ + 1);
  items_[static_cast<size_t>(index)] = item;
  ++count_;
}

void TObjectList::Insert(int32_t index, TObject* item) {
  // The sorted list overrides Insert but still reaches plain positional placement through
  // InsertAt.
  InsertAt(index, item);
}

void TObjectList::Put(int32_t index, TObject* item) {
  if (index < 0 || index >= count_) Error();
  items_[static_cast<size_t>(index)] = item;
}

int32_t TObjectList::IndexOf(const TObject* item) const {
  for (int32_t i = 0; i < count_; ++i) {
    if (items_[static_cast<size_t>(i)] == item) return i;
  }
  return -1;
}

TObject* TObjectList::Neighbour(const TObject* item, bool forward) const {
  if (item == nullptr) return forward ? First() : Last();
  // Calls the base IndexOf by name, so a sorted list finds this very object rather than the slot
  // of an equal key.
  const int32_t i = TObjectList::IndexOf(item);
  if (i < 0) throw EListError("tObject " + item->ClassName() + " not in item list");
  const int32_t j = forward ? i + 1 : i - 1;
  return j >= 0 && j < count_ ? items_[static_cast<size_t>(j)] : nullptr;
}

void TObjectList::FreeObject(TObject* item) {
  if (OwnsObjects) delete item;
}

void TObjectList::FreeAll() {
  for (int32_t i = 0; i < count_; ++i) FreeObject(items_[static_cast<size_t>(i)]);
  Clear();
}

void TObjectList::Clear() {
  // The count must drop first, because SetCapacity refuses a capacity below the count.
  SetCount(0);
  SetCapacity(0);
}

bool TSortedObjectList::Search(const TObject* key, int32_t& index) const {
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int32_t mid = (lo + hi) / 2;
    const int c = Compare(KeyOf(Get(mid)), key);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      // With kAccept the search keeps going left and lo ends on the first equal key: in keys 3, 3,
      // 3 a search for 3 gives 0. The other rules stop at the first hit, which is 1.
      if (c == 0) {
        found = true;
        if (Duplicates != kAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

// The index argument is ignored; the key alone decides the place.
void TSortedObjectList::Insert(int32_t, TObject* item) {
  int32_t at = 0;
  if (Search(KeyOf(item), at)) {
    if (Duplicates == kIgnore) return;
    if (Duplicates == kError) throw EListError("Duplicate Object index");
  }
  InsertAt(at, item);
}

int32_t TSortedObjectList::Add(TObject* item) {
  // Returns 0 whatever slot the item took.
  Insert(0, item);
  return 0;
}

void TSortedObjectList::Put(int32_t, TObject*) {
  throw EListError("Cannot <Put> an Object in a sorted list!");
}

int32_t TSortedObjectList::IndexOf(const TObject* item) const {
  int32_t at = 0;
  return Search(KeyOf(item), at) ? at : -1;
}
