// The command table: handlers run by id, rules decide the enabled state, and a command without
// a handler is disabled whatever its rule says, so that no enabled command does nothing.
#include "windows/CommandTable.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

TEST(CommandTable, ACommandWithoutHandlerIsDisabled) {
  CommandTable t;
  int ran = 0;
  bool allowed = true;
  t.Add(
      1, [&ran] { ++ran; }, [&allowed] { return allowed; });
  t.Add(2, nullptr, [] { return true; });
  t.Add({3, 4}, nullptr, nullptr);
  for (int id : {1, 2, 3, 4, 5}) {
    CommandEnabler ce(id);
    t.Enable(ce);
    EXPECT_EQ(ce.Enabled(), id == 1 || id == 5) << id;  // 5 is no command of the table
    t.Run(id);
  }
  EXPECT_EQ(ran, 1);
  allowed = false;
  CommandEnabler ce(1);
  t.Enable(ce);
  EXPECT_FALSE(ce.Enabled());
}

}  // namespace
}  // namespace kova
