// TObjectList: a growable array of object references that can own its objects.
// TSortedObjectList: kept ordered by a comparison that descendants supply, searched by
// binary search, with a rule for equal keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TObject {
 public:
  virtual ~TObject() = default;
  virtual std::string ClassName() const { return "TObject"; }
};

class TObjectList {
 public:
  // Indexes are 32-bit: the list holds as many items as memory allows below that.
  static constexpr int32_t kMaxCapacity = INT32_MAX - 1;

  explicit TObjectList(bool owns_objects = true) : OwnsObjects(owns_objects) {}
  virtual ~TObjectList();
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;

  TObject* Get(int32_t index) const;
  virtual int32_t Add(TObject* item);
  virtual void Insert(int32_t index, TObject* item);
  virtual void Put(int32_t index, TObject* item);
  virtual int32_t IndexOf(const TObject* item) const;
  virtual TObject* First() const { return Get(0); }
  virtual TObject* Last() const { return Get(count_ - 1); }
  virtual TObject* Neighbour(const TObject* item, bool forward) const;
  virtual void Clear();
  void FreeAll();
  void SetCapacity(int32_t n);
  void SetCount(int32_t n);

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

  bool OwnsObjects;

 protected:
  [[noreturn]] virtual void Error() const;
  virtual void Grow();
  virtual void FreeObject(TObject* item);
  void InsertAt(int32_t index, TObject* item);

 private:
  void ReleaseItems() noexcept;

 public:
 private:
  std::vector<TObject*> items_;  // Capacity() slots
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

class TSortedObjectList : public TObjectList {
 public:
  enum DuplicatesRule : uint8_t { kIgnore = 0, kAccept = 1, kError = 2 };

  explicit TSortedObjectList(DuplicatesRule duplicates, bool owns_objects = true)
      : TObjectList(owns_objects), Duplicates(duplicates) {}

  int32_t Add(TObject* item) override;
  void Insert(int32_t index, TObject* item) override;
  void Put(int32_t index, TObject* item) override;
  int32_t IndexOf(const TObject* item) const override;

  virtual const TObject* KeyOf(const TObject* item) const { return item; }
  // Negative, zero or positive as key1 sorts before, with or after key2.
  virtual int Compare(const TObject* key1, const TObject* key2) const = 0;
  // Found or not, and where the key is or belongs.
  virtual bool Search(const TObject* key, int32_t& index) const;

  DuplicatesRule Duplicates;
};

// Adds an item that the list will own; an item the list refuses (a duplicate) is released.
template <typename T>
T* AddOwned(TObjectList& list, std::unique_ptr<T> item) {
  T* raw = item.get();
  list.Add(raw);
  static_cast<void>(item.release());
  return raw;
}

// True when `text` matches the wildcard `pattern` ("?", "*", sets "<a-z>", "<!x>", "*<set>"),
// ignoring the case of ASCII letters. A malformed pattern matches nothing.
bool IsMatch(const std::string& pattern, const std::string& text);
