/*
 * Checks how drawing symbols and page templates are read from folders and saved to them. Most
 * tests write small files below the fixture's home, send a named call such as get_svg_symbols and
 * compare the JSON it answers with. Symbols live in a user folder that the listing call itself
 * fills from the shipped graphics, so a test has to list before it can look for the copies.
 * Templates are read straight from the resources folder. Two tests skip the calls: one runs
 * strip_text_elements on strings, the other runs list_templates on the source tree.
 */
#include "project/symbol_library.h"

#include <map>

#include "project_fixture.h"

namespace tavrix::project::testing {

// The shared helpers, so that testing::X finds them from this folder's tests too.
using namespace ::tavrix::testing;
namespace {

TEST(StripTextElements, CutsEachClosedTextElement) {
  struct Case { const char* svg; const char* want; };
  // An opening tag without a close stays, since there is no end to cut to. In the nested case,
  // cutting "<text>x</text>" joins "<te" and "xt>y</text>" into "<text>y</text>", which has to go
  // as well, so a single pass would not give the empty result.
  const Case cases[] = {
      {"<svg><text x='1'>A</text><rect/><text>B</text></svg>", "<svg><rect/></svg>"},
      {"<svg><rect/></svg>", "<svg><rect/></svg>"},
      {"<svg><text>A</text><text>never closed</svg>", "<svg><text>never closed</svg>"},
      {"<svg></text><text>A</text></svg>", "<svg></text></svg>"},  // a stray close before is kept
      {"<te<text>x</text>xt>y</text>", ""},  // a cut that forms a new "<text" is cut again
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_text_elements(c.svg), c.want) << c.svg;
}

class SymbolTest : public ProjectTest {
 protected:
  fs::path resources() const { return home_.root() / "resources"; }
  fs::path user_symbols() const { return home_.app_data() / "graphics"; }
  // Keyed by "category|filename", so the tests do not depend on the order of the listing and equal
  // file names in two folders stay apart. Each use sends a fresh get_svg_symbols call, with the
  // seeding that goes with it.
  std::map<std::string, json> symbols_by_file() {
    std::map<std::string, json> out;
    for (const auto& entry : call("get_svg_symbols")) out[entry["category"].get<std::string>() + "|" +
                                                        entry["filename"].get<std::string>()] = entry;
    return out;
  }
};

TEST_F(SymbolTest, ListsSvgAndRasterSymbolsByCategory) {
  write_text(user_symbols() / "pumps/pump_a.svg", "<svg><text>P-1</text><circle/></svg>");
  write_text(user_symbols() / "logo.PNG", std::string("\x89PNG", 4));
  write_text(user_symbols() / "a/b/photo.jpeg", "jp");
  write_text(user_symbols() / "readme.txt", "not a symbol");
  const auto symbols = symbols_by_file();
  // Four files were written, but readme.txt has no image extension. The category is the folder
  // path below the symbol folder, "a/b" for the nested photo, and "Uncategorized" directly in it.
  ASSERT_EQ(symbols.size(), 3u);
  EXPECT_EQ(symbols.at("pumps|pump_a.svg"), (json{{"id", "pump_a"}, {"filename", "pump_a.svg"}, {"type", "svg"},
                                                  {"category", "pumps"}, {"content", "<svg><circle/></svg>"}}));
  // The upper-case .PNG still counts as image/png. Raster files carry a data URL in src where SVG
  // files carry content; the four bytes 89 50 4E 47 encode to "iVBORw==".
  EXPECT_EQ(symbols.at("Uncategorized|logo.PNG"),
            (json{{"id", "logo"}, {"filename", "logo.PNG"}, {"type", "raster"}, {"category", "Uncategorized"},
                  {"src", "data:image/png;base64,iVBORw=="}}));
  EXPECT_EQ(symbols.at("a/b|photo.jpeg")["src"], "data:image/jpeg;base64,anA=");
}

TEST_F(SymbolTest, ShippedGraphicsSeedTheUserFolderWithoutOverwriting) {
  write_text(resources() / "graphics/Pumps/booster.svg", "<svg>shipped</svg>");
  write_text(resources() / "graphics/valve.webp", "w");
  // This listing triggers the copying, so the file check after it depends on the call having run.
  EXPECT_EQ(symbols_by_file().size(), 2u);
  EXPECT_EQ(file_text(user_symbols() / "Pumps/booster.svg"), "<svg>shipped</svg>");

  // One copy is edited and the other removed, to tell the two cases of the next listing apart: an
  // existing file keeps its content, a missing one is copied again.
  write_text(user_symbols() / "Pumps/booster.svg", "<svg>edited</svg>");
  fs::remove(user_symbols() / "valve.webp");
  const auto symbols = symbols_by_file();
  EXPECT_EQ(symbols.at("Pumps|booster.svg")["content"], "<svg>edited</svg>");
  EXPECT_EQ(symbols.at("Uncategorized|valve.webp")["src"], "data:image/webp;base64,dw==") << "seeded again";
}

TEST_F(SymbolTest, TemplatesCarryTheirFileNameAndFolder) {
  write_text(resources() / "templates/mechanic-page/AHU.sgx", R"({"version": "1.0", "name": "AHU", "components": []})");
  write_text(resources() / "templates/Top.sgx", R"({"name": "Top", "components": [{"id": "c1"}]})");
  write_text(resources() / "templates/B.SGX", R"({"name": "upper case"})");
  write_text(resources() / "templates/broken.sgx", "{not json");
  write_text(resources() / "templates/list.sgx", "[1, 2]");
  write_text(resources() / "templates/notes.txt", "{}");
  std::map<std::string, json> by_file;
  for (const auto& t : call("get_templates")) by_file[t["filename"]] = t;
  // Only AHU.sgx and Top.sgx are left: B.SGX fails on the case of its extension, broken.sgx does
  // not parse, list.sgx holds an array instead of an object, and notes.txt has another extension.
  ASSERT_EQ(by_file.size(), 2u);
  EXPECT_EQ(by_file["AHU.sgx"], (json{{"version", "1.0"}, {"name", "AHU"}, {"components", json::array()},
                                      {"filename", "AHU.sgx"}, {"folderCategory", "mechanic-page"}}));
  // Top.sgx lies directly in the templates folder, so it gets no folderCategory key at all.
  EXPECT_EQ(by_file["Top.sgx"], (json{{"name", "Top"}, {"components", {{{"id", "c1"}}}}, {"filename", "Top.sgx"}}));
}

TEST_F(SymbolTest, TheUpdateFolderStandsInForMissingResources) {
  // With no templates folder in either place the answer is an empty array, not an error.
  EXPECT_EQ(call("get_templates"), json::array());
  write_text(resources() / "_up_/resources/templates/energy-page/E.sgx", R"({"name": "E"})");
  const json templates = call("get_templates");
  ASSERT_EQ(templates.size(), 1u);
  EXPECT_EQ(templates[0]["folderCategory"], "energy-page");
}

TEST_F(SymbolTest, SavedSymbolsStayInTheSymbolFolder) {
  const json saved = call("save_svg_symbol", {{"filename", "mine.svg"}, {"svgString", "<svg/>"}});
  EXPECT_EQ(saved, (json{{"success", true}, {"filePath", (user_symbols() / "mine.svg").string()}}));
  EXPECT_EQ(file_text(user_symbols() / "mine.svg"), "<svg/>");
  EXPECT_EQ(call("save_svg_symbol", {{"filename", "mine.svg"}, {"svgString", "<svg>2</svg>"}})["success"], true);
  EXPECT_EQ(file_text(user_symbols() / "mine.svg"), "<svg>2</svg>");
  EXPECT_EQ(call("save_svg_symbol", {{"filename", "Valves/v.svg"}, {"svgString", "<svg/>"}})["success"], true);
  EXPECT_TRUE(fs::exists(user_symbols() / "Valves/v.svg"));
  // "a/../../escape.svg" starts inside the folder but resolves to "../escape.svg"; the empty name
  // and "." point at the folder itself rather than at a file in it.
  for (const char* name : {"../escape.svg", "/tmp/escape.svg", "a/../../escape.svg", "", "."}) {
    EXPECT_EQ(call("save_svg_symbol", {{"filename", name}, {"svgString", "x"}}),
              (json{{"success", false}, {"error", kInvalidSymbolNameText}}))
        << name;
  }
  // The symbol folder is app_data()/graphics, so one step up would have put the file here.
  EXPECT_FALSE(fs::exists(home_.app_data() / "escape.svg"));
}

TEST(ShippedTemplates, EveryShippedFileListsAsAPageTemplate) {
  const fs::path shipped = fs::path(TAVRIX_SOURCE_DIR) / "resources";
  std::size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(shipped / "templates")) files += e.path().extension() == ".sgx";
  const json templates = list_templates(shipped);
  // The listing leaves out files it cannot parse, so a damaged shipped template shows up here as a
  // lower count.
  ASSERT_EQ(templates.size(), files);
  for (const auto& t : templates) {
    EXPECT_TRUE(t["name"].is_string()) << t["filename"];
    EXPECT_TRUE(t["components"].is_array() && !t["components"].empty()) << t["filename"];
    EXPECT_TRUE(t.contains("folderCategory")) << t["filename"];
  }
}

}  // namespace
}  // namespace tavrix::project::testing
