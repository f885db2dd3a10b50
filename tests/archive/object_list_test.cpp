/*
 * Tests for the list types and the pattern matcher: how TObjectList grows and rejects indexes and
 * capacities out of range, how it steps from one entry to the next, how TSortedObjectList handles
 * an equal key under each duplicate rule, and which texts IsMatch accepts for each pattern form.
 * Key objects are allocated and handed to the lists, and the tests delete the ones a list does not
 * keep.
 */
#include "archive/object_list.h"

#include <gtest/gtest.h>

#include "platform/exceptions.h"

namespace {

struct Key : TObject {
  explicit Key(int v) : value(v) {}
  int value;
};

class KeyList : public TSortedObjectList {
 public:
  explicit KeyList(DuplicatesRule rule) : TSortedObjectList(rule) {}
  // Orders entries by the difference of their values: negative, zero or positive, as
  // TSortedObjectList expects.
  int Compare(const TObject* a, const TObject* b) const override {
    return static_cast<const Key*>(a)->value - static_cast<const Key*>(b)->value;
  }
};

TEST(ObjectList, GrowsBy4Then8Then16ThenAQuarter) {
  TObjectList list;
  for (int i = 0; i < 9; ++i) list.Add(new Key(i));
  EXPECT_EQ(list.Capacity(), 16);
  for (int i = 0; i < 8; ++i) list.Add(new Key(i));
  EXPECT_EQ(list.Capacity(), 32);
  // After 17 adds, index 17 equals Count, so Get throws even though the capacity is 32: indexes
  // are checked against the count, not the capacity.
  EXPECT_THROW(list.Get(17), EListError);
  for (int i = 17; i < 81; ++i) list.Add(new Key(i));
  EXPECT_EQ(list.Capacity(), 100);  // 80, then a quarter more
  EXPECT_NO_THROW(list.SetCapacity(65535));
  EXPECT_THROW(list.SetCapacity(TObjectList::kMaxCapacity + 1), EListError);
}

TEST(ObjectList, Neighbours) {
  TObjectList list;
  auto* a = new Key(1);
  auto* b = new Key(2);
  list.Add(a);
  list.Add(b);
  // A null reference with true gives the first entry and with false the last; stepping forward
  // from the last entry gives null.
  EXPECT_EQ(list.Neighbour(nullptr, true), a);
  EXPECT_EQ(list.Neighbour(nullptr, false), b);
  EXPECT_EQ(list.Neighbour(a, true), b);
  EXPECT_EQ(list.Neighbour(b, true), nullptr);
  // An object the list does not hold throws rather than yielding null.
  Key stranger(3);
  EXPECT_THROW(list.Neighbour(&stranger, true), EListError);
}

TEST(SortedObjectList, DuplicateRules) {
  for (auto rule :
       {TSortedObjectList::kIgnore, TSortedObjectList::kAccept, TSortedObjectList::kError}) {
    KeyList list(rule);
    for (int v : {3, 1, 2}) list.Add(new Key(v));
    auto* extra = new Key(2);
    // Under kError an equal key throws and the list does not take the object, so the test deletes
    // it.
    if (rule == TSortedObjectList::kError) {
      EXPECT_THROW(list.Add(extra), EListError);
      delete extra;
    } else if (rule == TSortedObjectList::kIgnore) {
      list.Add(extra);
      EXPECT_EQ(list.Count(), 3);  // neither stored nor released by the list
      delete extra;
    } else {
      list.Add(extra);
      EXPECT_EQ(list.Count(), 4);
      EXPECT_EQ(list.Get(1), extra);  // before the equal one already there
    }
  }
  KeyList list(TSortedObjectList::kAccept);
  list.Add(new Key(1));
  // Put refuses a null object.
  EXPECT_THROW(list.Put(0, nullptr), EListError);
}

TEST(IsMatch, Patterns) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  // '?' stands for one character and '*' for any run, backslashes included; sets in <> or [] take
  // a range, with ! or ^ negating; case is ignored. The reversed range, empty set, unclosed set
  // and "abc**" cases all fail here.
  const Case cases[] = {
      {"*", "", true},
      {"*", "anything", true},
      {"", "", true},
      {"", "a", false},
      {"a?c", "ABC", true},
      {"a?c", "ac", false},
      {"a?c", "abcd", false},
      {"*.txt", "docs\\readme.txt", true},
      {"<a-c>x", "bx", true},
      {"<!a-c>x", "bx", false},
      {"<^a-c>x", "dx", true},
      {"<c-a>x", "bx", false},
      {"*<0-9>", "123", true},
      {"*<0-9>", "12a", false},
      {"*<a>b", "a", false},
      {"abc*", "abc", true},
      {"abc**", "abc", false},
      {"abc*<0-9>", "abc", false},
      {"<>x", "x", false},
      {"<ab", "a", false},
      {"<a->", "a", false},
      {"*.TXT", "doc\\b.txt", true},
      // Sets as shells write them: after a star, one character, not a run.
      {"[a-c]x", "bx", true},
      {"[!a-c]x", "bx", false},
      {"[^a-c]x", "dx", true},
      {"*[0-9]", "ab1", true},
      {"*[0-9]", "ab", false},
      {"[a>]x", ">x", true},
      {"[]x", "x", false},
      {"[ab", "a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMatch(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
  }
}

}  // namespace
