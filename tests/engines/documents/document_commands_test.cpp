// The document commands against a real project database with the vector table loaded.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "database/database_fixture.h"
#include "database/swappable_pool.h"
#include "engines/documents/document_commands.h"
#include "engines/documents/document_store.h"
#include "ipc/registry.h"

namespace tavrix::engines::documents {
namespace {

using nlohmann::json;

// Every test starts with a project database of its own and the document commands registered on a
// registry. Tests act through call() as a client would, but rows() counts straight on pool_, so a
// check on what was stored does not depend on the commands being tested.
class DocumentCommandsTest : public database::testing::DatabaseTest {
 protected:
  // The pool goes into shared_ before the commands are registered on it, so the first call already
  // finds an open database. pool_ stays usable afterwards for the direct counts.
  void SetUp() override {
    pool_ = open_ok();
    shared_.swap(pool_);
    register_document_commands(registry_, shared_);
  }

  // get() waits for the command's answer, so each step of a test is finished before the next one
  // starts.
  Result<json> call(const std::string& name, json args) { return registry_.call(name, std::move(args)).get(); }

  // A unit vector along one axis: distinct documents at known distances from each other.
  static json axis(std::size_t index, std::size_t size = 768, double length = 1.0) {
    // The default size is the 768 elements the commands accept; another size makes a vector they
    // refuse. The index must lie below the size, otherwise all elements are zero.
    json v = json::array();
    for (std::size_t i = 0; i < size; ++i) v.push_back(i == index ? length : 0.0);
    return v;
  }

  // A failed add is recorded as a test failure but does not stop the test; the caller then gets
  // -1.
  std::int64_t add(const std::string& title, json embedding) {
    auto id = call(kAddDocumentCommand, {{"title", title}, {"content", "c-" + title}, {"source", "s"},
                                         {"embedding", std::move(embedding)}});
    EXPECT_TRUE(id.ok()) << (id.ok() ? "" : id.error());
    return id.ok() ? id->get<std::int64_t>() : -1;
  }

  // -1 stands for a failed query, a value no expected count can match.
  std::int64_t rows(const std::string& table) {
    auto v = pool_.query("SELECT COUNT(*) FROM " + table);
    return v.ok() ? std::get<std::int64_t>(v->front().front()) : -1;
  }

  // The order matters at the end of a test: members are destroyed in reverse, so the registry goes
  // before the pools its commands were registered with.
  database::Pool pool_;
  database::SwappableDbPool shared_;
  ipc::Registry registry_{2};
};

TEST_F(DocumentCommandsTest, AddedDocumentIsItsOwnNearestMatch) {
  const std::int64_t first = add("boiler manual", axis(0));
  const std::int64_t second = add("", axis(1));
  EXPECT_GT(second, first);

  // The query repeats the second document's vector. Its elements 0 and 1 are exact in float32, so
  // the distance can be compared with 0.0 without a tolerance.
  auto found = call(kSearchDocumentsCommand, {{"embedding", axis(1)}, {"limit", 1}});
  ASSERT_TRUE(found.ok()) << found.error();
  ASSERT_EQ(found->size(), 1u);
  const json& m = (*found)[0];
  EXPECT_EQ(m["id"], second);
  EXPECT_EQ(m["title"], "");  // an empty title comes back as the empty text
  EXPECT_EQ(m["content"], "c-");
  EXPECT_EQ(m["source"], "s");
  EXPECT_EQ(m["distance"].get<double>(), 0.0);
  EXPECT_FALSE(m["created_at"].get<std::string>().empty());
}

TEST_F(DocumentCommandsTest, SearchReturnsAtMostLimitNearestFirst) {
  // Lengths 1..5 along axis 0: the distance to a query of length 0.9 grows with the length.
  std::vector<std::int64_t> ids;
  // The distances to 0.9 are 0.1, 1.1, 2.1, 3.1 and 4.1, so a limit of 3 leaves the first three
  // ids in insertion order. All vectors point the same way, so a measure by angle alone could not
  // tell them apart.
  for (int i = 1; i <= 5; ++i) ids.push_back(add("d" + std::to_string(i), axis(0, 768, i)));
  auto found = call(kSearchDocumentsCommand, {{"embedding", axis(0, 768, 0.9)}, {"limit", 3}});
  ASSERT_TRUE(found.ok()) << found.error();
  ASSERT_EQ(found->size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ((*found)[i]["id"], ids[i]);
  EXPECT_LT((*found)[0]["distance"].get<double>(), (*found)[1]["distance"].get<double>());
  EXPECT_LT((*found)[1]["distance"].get<double>(), (*found)[2]["distance"].get<double>());
}

TEST_F(DocumentCommandsTest, WrongLengthIsRefusedAndStoresNothing) {
  add("kept", axis(0));
  // 767 is one element short. Both tables must still count only "kept": a metadata row without its
  // vector, or the reverse, would show here.
  auto added = call(kAddDocumentCommand,
                    {{"title", "t"}, {"content", "c"}, {"source", "s"}, {"embedding", axis(0, 767)}});
  ASSERT_FALSE(added.ok());
  EXPECT_FALSE(added.error().empty());
  EXPECT_EQ(rows("docs_metadata"), 1);
  EXPECT_EQ(rows("vec_docs"), 1);

  auto searched = call(kSearchDocumentsCommand, {{"embedding", axis(0, 767)}, {"limit", 1}});
  EXPECT_FALSE(searched.ok());
}

TEST_F(DocumentCommandsTest, DeleteRemovesBothRowsAndRepeatsQuietly) {
  const std::int64_t gone = add("gone", axis(0));
  const std::int64_t kept = add("kept", axis(1));
  auto deleted = call(kDeleteDocumentCommand, {{"id", gone}});
  ASSERT_TRUE(deleted.ok()) << deleted.error();
  EXPECT_TRUE(deleted->is_null());
  EXPECT_EQ(rows("docs_metadata"), 1);
  EXPECT_EQ(rows("vec_docs"), 1);

  // The query equals the deleted vector and the limit exceeds the number of documents, so a
  // leftover vector row would come first.
  auto found = call(kSearchDocumentsCommand, {{"embedding", axis(0)}, {"limit", 5}});
  ASSERT_TRUE(found.ok()) << found.error();
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ((*found)[0]["id"], kept);

  // Deleting an id that no longer exists succeeds with null, just as the first delete did.
  auto again = call(kDeleteDocumentCommand, {{"id", gone}});
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_TRUE(again->is_null());
}

TEST_F(DocumentCommandsTest, ArgumentsOfTheWrongTypeNeverReachTheDatabase) {
  json bad_element = axis(0);
  bad_element[5] = "x";
  // In order: a fractional limit, a limit of 2^32 that is one beyond 32 bits, an id given as text,
  // an embedding with text at index 5, and an add without its source.
  const struct {
    const char* command;
    json args;
  } cases[] = {
      {kSearchDocumentsCommand, {{"embedding", axis(0)}, {"limit", 2.5}}},
      {kSearchDocumentsCommand, {{"embedding", axis(0)}, {"limit", 4294967296LL}}},
      {kDeleteDocumentCommand, {{"id", "1"}}},
      {kAddDocumentCommand, {{"title", "t"}, {"content", "c"}, {"source", "s"}, {"embedding", bad_element}}},
      {kAddDocumentCommand, {{"title", "t"}, {"content", "c"}, {"embedding", axis(0)}}},
  };
  for (const auto& c : cases) {
    auto r = call(c.command, c.args);
    // The arguments are cut to 80 characters because a dumped embedding has 768 numbers.
    EXPECT_FALSE(r.ok()) << c.command << " " << c.args.dump().substr(0, 80);
  }
  EXPECT_EQ(rows("docs_metadata"), 0);
}

TEST(EmbeddingBlob, IsLittleEndianFloat32InOrder) {
  // Four bytes per float make eight for two. With the low byte first, the byte holding the sign
  // comes last, at indexes 3 and 7.
  const std::string blob = embedding_blob({1.0f, -2.5f});
  ASSERT_EQ(blob.size(), 8u);
  const unsigned char want[] = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0};
  // Plain char may be signed, and then bytes from 0x80 up would compare as negative numbers
  // without the cast.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(static_cast<unsigned char>(blob[i]), want[i]) << i;
}

TEST(NearestFloat, RoundsLikeIeeeAlsoBeyondTheFloatRange) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Floats just below FLT_MAX are 2^104 apart, so half a step is 2^103. Adding 2^102 still rounds
  // down to FLT_MAX, while adding 2^103 is a tie, which rounding to even sends to infinity.
  const struct {
    double in;
    float want;
  } cases[] = {
      {0.1, 0.1f},
      {-2.5, -2.5f},
      {static_cast<double>(FLT_MAX), FLT_MAX},
      {static_cast<double>(FLT_MAX) + 0x1p102, FLT_MAX},  // below half a step: the limit
      {static_cast<double>(FLT_MAX) + 0x1p103, kInf},     // the tie goes to the infinity
      {1e300, kInf},
      {-1e300, -kInf},
      {std::numeric_limits<double>::infinity(), kInf},
  };
  for (const auto& c : cases) EXPECT_EQ(nearest_float(c.in), c.want) << c.in;
  // NaN is unequal even to itself, so it cannot stand in the table above.
  EXPECT_TRUE(std::isnan(nearest_float(std::nan(""))));
}

}  // namespace
}  // namespace tavrix::engines::documents
