// References to tables of database servers, and the passwords in them.
#include "workbench/data/files/server_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "workbench/data/files/protected_name.h"
#include "workbench/data/files/table_reference.h"

namespace workbench::data {
namespace {

TEST(ServerReferences, ShowStarsWhereAPasswordStands) {
  const std::vector<std::pair<std::string, std::string>> words{
      {"postgresql://anna:geheim@a1/db#t", "postgresql://anna:***@a1/db#t"},
      {"postgres://anna:geheim@a2:5432/db?sslmode=require#s.t", "postgres://anna:***@a2:5432/db?sslmode=require#s.t"},
      {"postgresql://:geheim@a3/db", "postgresql://:***@a3/db"},
      {"postgresql://anna@a4/db?password=geheim&user=x#t", "postgresql://anna@a4/db?password=***&user=x#t"},
      {"postgresql://a5/db?user=x&sslpassword=geheim", "postgresql://a5/db?user=x&sslpassword=***"},
      {"postgresql://a6/db?p%61ssword=geheim#t", "postgresql://a6/db?p%61ssword=***#t"},
      {"postgresql://anna:ge@a7/db?password=heim#t", "postgresql://anna:***@a7/db?password=***#t"},
      {"postgresql://anna:geheim@[::1]:5432/db#t", "postgresql://anna:***@[::1]:5432/db#t"},
      {"postgresql://anna:geheim@a8/db#t@x", "postgresql://anna:***@a8/db#t@x"},
      // As they should not be written: more is hidden rather than less.
      {"postgresql://anna:ge@heim@a9/db#t", "postgresql://anna:***@a9/db#t"},
      {"postgresql://anna:ge/heim@b1/db#t", "postgresql://anna:***@b1/db#t"},
      {"postgresql://anna:ge#heim@b2/db#t", "postgresql://anna:***@b2/db#t"},
      {"postgresql://anna:ge?heim@b3/db#t", "postgresql://anna:***@b3/db#t"},
      {"postgresql://anna:12/heim@b4/db#t", "postgresql://anna:***@b4/db#t"},
      {"postgresql://an@na:geheim@b5/db#t", "postgresql://an@na:***@b5/db#t"},
      {"postgresql://anna:ge/h#eim@b6/db#t", "postgresql://anna:***@b6/db#t"},
      {"POSTGRES://anna:geheim@b7/db#t", "POSTGRES://anna:***@b7/db#t"},
      {"--file=postgresql://anna:geheim@b8/db#t", "--file=postgresql://anna:***@b8/db#t"},
  };
  for (const auto& [word, shown] : words) EXPECT_EQ(withHiddenPasswords(word), shown);
}

TEST(ServerReferences, StayAsTheyAreWhereNoPasswordStands) {
  for (const char* const word :
       {"postgresql:///db#t", "postgresql://host:5432/db#a@b", "postgresql://anna@host:5432/db?host=/tmp@x",
        "postgresql://[::1]:5432/db#t", "postgresql://anna@[::1]/db#a:b@c", "postgresql://h1:1,h2:2/db#t",
        "postgresql://host/db?passfile=/home/anna/.pgpass#t", "postgresql://anna:@host/db", "people.csv", "a:b@c",
        ""}) {
    EXPECT_EQ(withHiddenPasswords(word), word);
  }
}

TEST(ServerReferences, AreHiddenOnceAndRevealedToWhoConnects) {
  const std::string shown = withHiddenPasswords("postgresql://anna:geheim@revealed/db#s.t");
  EXPECT_EQ(withHiddenPasswords(shown), shown);
  EXPECT_EQ(uriOf(shown).view(), "postgresql://anna:geheim@revealed/db");
  EXPECT_EQ(uriOf("postgresql://anna:***@revealed/db#other").view(), "postgresql://anna:geheim@revealed/db");
  EXPECT_EQ(uriOf("postgresql://plain/db#t").view(), "postgresql://plain/db");
}

TEST(ServerReferences, OfTwoPasswordsInTheSamePlaceStayTwo) {
  EXPECT_EQ(withHiddenPasswords("postgresql://anna:one@two/db#t"), "postgresql://anna:***@two/db#t");
  EXPECT_EQ(withHiddenPasswords("postgresql://anna:two@two/db#u"), "postgresql://anna:***2@two/db#u");
  EXPECT_EQ(withHiddenPasswords("postgresql://anna:one@two/db#v"), "postgresql://anna:***@two/db#v");
  EXPECT_EQ(uriOf("postgresql://anna:***2@two/db").view(), "postgresql://anna:two@two/db");
  EXPECT_EQ(uriOf("postgresql://anna:***@two/db").view(), "postgresql://anna:one@two/db");
}

TEST(ServerReferences, TellThePasswordThatIsMeant) {
  EXPECT_EQ(passwordBeforeServer("postgresql://anna:a%40%2fb%zz%@host/db"), "a@/b%zz%");
  EXPECT_EQ(passwordBeforeServer("postgresql://anna@host/db"), std::nullopt);
}

TEST(ServerReferences, AreHiddenInTheTextOfAJob) {
  const Secret job(
      "OPEN DATA FILE='postgresql://anna:it''s %20@job/db#a''b' NAME=a.\n"
      "OPEN DATA FILE=\"postgres://anna:it's@job/db#t\"  TYPESWITH=postgresql://a:geheim@job/db .\n"
      "/* s3://a/b */ OPEN DATA FILE='postgresql://anna:unclosed@job/db#t\nSAVE DATA FILE='x.csv'.\n");
  EXPECT_EQ(jobWithHiddenPasswords(job).view(),
            "OPEN DATA FILE='postgresql://anna:***@job/db#a''b' NAME=a.\n"
            "OPEN DATA FILE=\"postgres://anna:***@job/db#t\"  TYPESWITH=postgresql://a:***@job/db .\n"
            "/* s3://a/b */ OPEN DATA FILE='postgresql://anna:***2@job/db#t\nSAVE DATA FILE='x.csv'.\n");
  EXPECT_EQ(uriOf("postgresql://anna:***@job/db").view(), "postgresql://anna:it's %20@job/db");
}

TEST(ServerReferences, PartTheirTableAtTheFirstSignBehindTheUser) {
  const auto parted = [](std::string_view path) {
    const auto [file, table] = tableReference(path);
    return file + " | " + table;
  };
  EXPECT_EQ(parted("postgresql://host/db#s.t"), "postgresql://host/db | s.t");
  EXPECT_EQ(parted("postgresql://host/db#a#b/c"), "postgresql://host/db | a#b/c");
  EXPECT_EQ(parted("postgresql://u:a#b@host/db?x=y#t"), "postgresql://u:a#b@host/db?x=y | t");
  EXPECT_EQ(parted("postgresql://host/db"), "postgresql://host/db | ");
  EXPECT_FALSE(isProtectedName("postgresql://host/db#t.pgp"));
}

}  // namespace
}  // namespace workbench::data
