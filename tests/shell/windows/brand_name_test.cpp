/*
 * Checks how brand_name picks a product name from branding files in the program's folder and the
 * working folder. The candidates are created from the last to the first, so each new file must
 * take over from one that already answers. Then the first is spoiled in several ways, and the
 * second must answer instead.
 */
#include "shell/windows/brand_name.h"

#include <fstream>

#include <gtest/gtest.h>

#include "testing/file_text.h"
#include "testing/temp_home.h"

namespace tavrix::shell {
namespace {

namespace fs = std::filesystem;

using tavrix::testing::write_text;

TEST(BrandName, TakesTheFirstEnabledBrandingFileOfTheThreeCandidates) {
  testing::TempDir exe;
  testing::TempDir work;
  const BrandFolders folders{exe.path(), work.path()};
  const fs::path first = exe.path() / "odm_config.json";
  const fs::path second = work.path() / "dist_ui/odm_config.json";
  const fs::path third = exe.path() / "_up_/odm_config.json";

  EXPECT_EQ(brand_name(folders), "Tavrix");
  write_text(third, R"({"enabled": true, "brandName": "Third"})");
  EXPECT_EQ(brand_name(folders), "Third");
  write_text(second, R"({"enabled": true, "brandName": "Second", "other": 1})");
  EXPECT_EQ(brand_name(folders), "Second");
  write_text(first, R"({"enabled": true, "brandName": "First"})");
  EXPECT_EQ(brand_name(folders), "First");

  // A first candidate that does not answer hands over to the next one.
  for (const char* not_enabled : {R"({"enabled": false, "brandName": "First"})",
                                  R"({"enabled": "true", "brandName": "First"})",
                                  R"({"brandName": "First"})",
                                  R"({"enabled": true, "brandName": ""})",
                                  R"({"enabled": true, "brandName": "Tavrix"})",
                                  R"({"enabled": true, "brandName": 7})",
                                  R"({"enabled": true, "brandName": "First")",
                                  R"(["First"])"}) {
    // The second file stays in place throughout, so "Second" proves that the search went past the
    // first one. The default name counts as no answer too, as do the text "true" and the number 7.
    write_text(first, not_enabled);
    EXPECT_EQ(brand_name(folders), "Second") << not_enabled;
  }

  // An unknown executable folder skips its two candidates.
  EXPECT_EQ(brand_name({std::nullopt, work.path()}), "Second");
  // The third file is still on disk, yet its folder is not known here, so the default name comes
  // back.
  fs::remove(second);
  EXPECT_EQ(brand_name({std::nullopt, work.path()}), "Tavrix");
}

}  // namespace
}  // namespace tavrix::shell
