#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "files/disk.h"
#include "ledger/record_file_load.h"
#include "support/storage_fixture.h"

// A damaged file: the line its damage is reported at, what is wrong, and how
// many of the good records come before the damage.
struct DamageCase {
  const char* text;
  int line;
  const char* what;
  int recordsBefore;
};

// One of the program's files of records (a ledger, the monthly list) under
// its name in a fresh folder, read by its loader.
template <typename Records>
class RecordFileTest : public StorageTest {
 protected:
  using Load = RecordFileLoad<Records>;
  using Loader = Load (*)(Disk&, const std::string&);

  RecordFileTest(std::string name, Loader loader) : name_(std::move(name)), loader_(loader), path(pathOf(name_)) {}

  // The file written as `text`, then loaded.
  Load loadFile(const std::string& text) {
    folder.write(name_, text);
    return loader_(host.disk, path);
  }

  // Without the file: the load is no problem and no records, and makes no
  // file.
  Load loadMissingFile() {
    Load load = loader_(host.disk, path);
    EXPECT_EQ(problemText(load.problem), "no problem");
    EXPECT_TRUE(load.records.empty());
    EXPECT_EQ(folder.listing(), "");
    return load;
  }

  // Each text reads without a problem as `expected`; `alsoCheck`, if given,
  // then looks at each load.
  void expectEachReadsAs(std::initializer_list<const char*> texts, const Records& expected,
                         const std::function<void(const Load&)>& alsoCheck = {}) {
    for (const char* text : texts) {
      SCOPED_TRACE(text);
      const Load load = loadFile(text);
      EXPECT_EQ(problemText(load.problem), "no problem");
      EXPECT_EQ(load.records, expected);
      if (alsoCheck) alsoCheck(load);
    }
  }

  // Each damaged file is reported as its path, line and what is wrong, and
  // its load keeps the records of `good` that precede the damage.
  void expectDamageReports(std::span<const DamageCase> cases, const Records& good) {
    for (const DamageCase& c : cases) {
      SCOPED_TRACE(c.text);
      const Load load = loadFile(c.text);
      EXPECT_EQ(problemText(load.problem), path + "|" + std::to_string(c.line) + "|" + c.what);
      const Records before(good.begin(), good.begin() + c.recordsBefore);
      EXPECT_EQ(load.records, before);
    }
  }

 private:
  std::string name_;
  Loader loader_;

 protected:
  const std::string path;
};
