// What is told when a table of PostgreSQL cannot be read.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/data/databases/sqlite_fixture.h"
#include "tests/data/files/writing_fixture.h"
#include "tests/postgres/postgres_server.h"

namespace workbench::data {
namespace {

using tests::PostgresServer;
using tests::TestDatabase;

// Without the names of folders.
std::string problemOf(const std::string& reference) {
  const auto file = openDataFile(reference, {});
  if (file) return "opened";
  std::string text = file.problem().text();
  const std::string& folder = PostgresServer::instance().folder();
  for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder)) {
    text.replace(at, folder.size(), "/folder");
  }
  return text;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

constexpr const char* checkServer = " Check the server, the user and the password, for which ~/.pgpass is the place.";

TEST(PostgresProblems, TellThatThereIsNoServer) {
  EXPECT_EQ(
      problemOf("postgresql://postgres@/db?host=/nowhere#t"),
      std::string("postgresql://postgres@/db?host=/nowhere: There is no connection to the database: connection to "
                  "server on socket \"/nowhere/.s.PGSQL.5432\" failed: No such file or directory Is the server "
                  "running locally and accepting connections on that socket.") +
          checkServer);
  EXPECT_TRUE(
      has(problemOf("postgresql://anna:geheim@127.0.0.1:1/db#t"),
          "postgresql://anna:***@127.0.0.1:1/db: There is no connection to the database: connection to server at "
          "\"127.0.0.1\", port 1 failed: Connection refused"));
}

TEST(PostgresProblems, TellThatThePasswordIsWrongOrThereIsNone) {
  const TestDatabase database;
  const std::string socket = "?host=" + PostgresServer::instance().folder();
  EXPECT_EQ(problemOf("postgresql://anna:falsch@/" + database.name() + socket + "#t"),
            "postgresql://anna:***@/" + database.name() +
                "?host=/folder: There is no connection to the database: connection to server on socket "
                "\"/folder/.s.PGSQL.5432\" failed: FATAL: password authentication failed for user \"anna\"." +
                checkServer);
  ::setenv("PGPASSFILE", "/nowhere", 1);
  EXPECT_TRUE(has(problemOf("postgresql://anna@/" + database.name() + socket + "#t"), "no password supplied"));
  ::unsetenv("PGPASSFILE");
}

TEST(PostgresProblems, TellThatThereIsNoSuchDatabaseOrUser) {
  const std::string socket = "?host=" + PostgresServer::instance().folder();
  EXPECT_TRUE(
      has(problemOf("postgresql://postgres@/nope" + socket + "#t"), "FATAL: database \"nope\" does not exist."));
  EXPECT_TRUE(
      has(problemOf("postgresql://nobody@/postgres" + socket + "#t"), "FATAL: role \"nobody\" does not exist."));
}

TEST(PostgresProblems, TellThatATableMayNotBeRead) {
  const TestDatabase database;
  database.run(
      "CREATE TABLE hers (x int); CREATE TABLE ours (x int); INSERT INTO ours VALUES (3);"
      "GRANT SELECT ON ours TO anna; CREATE SCHEMA closed; CREATE TABLE closed.t (x int)");
  const std::string beginning = fmt::format("postgresql://anna:{}@/{}?host={}", tests::passwordOfAnnaInUri,
                                            database.name(), PostgresServer::instance().folder());
  EXPECT_EQ(problemOf(beginning + "#hers"),
            "postgresql://anna:***@/" + database.name() +
                "?host=/folder#hers: PostgreSQL reports: permission denied for table hers. Ask its owner for the "
                "permission to read it.");
  EXPECT_TRUE(has(problemOf(beginning + "#closed.t"), "permission denied for schema closed."));
  EXPECT_EQ(shown(opened(beginning + "#ours")), "3");
}

TEST(PostgresProblems, SayNothingOfAPasswordThatIsNotWrittenAsItHasToBe) {
  const std::string socket = "?host=" + PostgresServer::instance().folder();
  int number = 0;
  for (const char* const password : {"ge%heim", "ge@heim", "ge/heim", "ge%zzheim"}) {
    const std::string text = problemOf(fmt::format("postgresql://anna:{}@/base{}{}#t", password, ++number, socket));
    EXPECT_EQ(text, fmt::format("postgresql://anna:***@/base{}?host=/folder: This is no reference to a database, "
                                "perhaps because of how its password is written. Write signs in it as % and two "
                                "hexadecimal digits (%40 is @), or put it into ~/.pgpass.",
                                number));
  }
  EXPECT_EQ(problemOf("postgresql:///postgres?nonsense=1#t"),
            "postgresql:///postgres?nonsense=1: This is no reference to a database: invalid URI query parameter: "
            "\"nonsense\".");
}

TEST(PostgresProblems, TellThatAValueCannotBeReckoned) {
  const TestDatabase database;
  database.run("CREATE VIEW v AS SELECT 10 / (5 - i) AS x FROM generate_series(1, 9) i");
  EXPECT_EQ(database.plain(problemOf(database.reference("v"))).substr(0, 200),
            "postgresql://postgres@/" + database.name() + "?host=/folder#v: PostgreSQL reports: division by zero.");
}

TEST(PostgresProblems, TellThatTheConnectionWasLostHalfWay) {
  const TestDatabase database;
  database.run("CREATE TABLE t AS SELECT i AS x, repeat('x', 1000) AS s FROM generate_series(1, 100000) i");
  const SharedFile file = opened(database.reference("t"));
  const auto reader = file->openReader();
  CaseBlock block(CaseLayout(file->dictionary()).caseSlots);
  reader->fill(block);
  EXPECT_NE(block.cases(), 0U);
  database.run("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = '" + database.name() +
               "' AND pid <> pg_backend_pid()");
  const std::string message = messageOf([&] {
    while (block.cases() != 0) reader->fill(block);
  });
  EXPECT_TRUE(has(message, "The connection to the database was lost: ")) << message;
  EXPECT_TRUE(has(message, "Try again when the server can be reached.")) << message;
  EXPECT_TRUE(has(messageOf([&] { file->openReader(); }), "The connection to the database was lost: "));
  // What is opened from now on is opened anew.
  database.run("INSERT INTO t VALUES (0, 'y')");
  EXPECT_EQ(opened(database.reference("t"))->caseCount(), 100001);
}

TEST(PostgresProblems, TellThatPostgresTablesAreNotWritten) {
  const Outcome<Done> checked = checkCanBeWritten("postgresql:///db#t");
  ASSERT_FALSE(checked);
  EXPECT_TRUE(has(checked.problem().text(),
                  "postgresql:///db#t: A PostgreSQL table is only read, not written. Use one of these: .csv, .tsv,"));
  EXPECT_FALSE(has(checked.problem().text(), "postgresql://,"));
}

}  // namespace
}  // namespace workbench::data
