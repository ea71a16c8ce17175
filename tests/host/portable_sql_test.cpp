// SPDX-License-Identifier: Apache-2.0
// The portable host's SQL layer on real SQLite files: handle values, the
// error-handler protocol, and the calls that reach no connection.
#include "host/sql/portable_sql.h"
#include "host/sql/sql_backend.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fault_files.h"
#include "support/test_host.h"

namespace qv {
namespace {

class PortableSqlTest : public ::testing::Test {
 protected:
  PortableSqlTest() : sql_(dir_.Str() + "/a.db", files_) {
    sql_.SetErrorReporter([this](const SqlError& e) { aReported_.push_back(e.sText); });
  }
  test::TempDir dir_;
  test::HostFileSystem files_;
  PortableSql sql_;
  std::vector<std::string> aReported_;
};

TEST(RedactedDatabase, ShowsWhatLibpqReadsWithThePasswordHidden) {
#ifndef _WIN32  // the Windows build has no libpq to read a target: it hides every value
  EXPECT_EQ(RedactedDatabase("postgresql://alice:pw@db.example:5432/app"),
            "user=alice password=*** dbname=app host=db.example port=5432");
  EXPECT_EQ(RedactedDatabase("postgres://bob@h/d?sslmode=require&password=x&sslpassword=y"),
            "user=bob password=*** dbname=d host=h sslmode=require sslpassword=***");
  EXPECT_EQ(RedactedDatabase(" host = h  password='p w' dbname='a b\\'c'"), "password=*** dbname='a b\\'c' host=h");
  EXPECT_EQ(RedactedDatabase("postgresql:///d?host=/tmp&user=u"), "user=u dbname=d host=/tmp");
#endif
  EXPECT_EQ(RedactedDatabase("Postgres://u:p@[::1"), "Postgres://***");
  EXPECT_EQ(RedactedDatabase("mysql://u:pw@h/db"), "mysql://***");
  EXPECT_EQ(RedactedDatabase("/home/dave/pw:x@y.db"), "/home/dave/pw:x@y.db");
  EXPECT_EQ(RedactedDatabase("C://data/a.db"), "C://data/a.db");
}

// Every form a password can take in a target, and mistyped targets: neither
// the shown target nor the error of a connect to it (a closed port) shows
// the password, and no target that names a server, or may, becomes an
// SQLite file.
TEST_F(PortableSqlTest, AConnectErrorNeverShowsAPasswordOfTheTarget) {
  const std::string sAt = "127.0.0.1:1/db";
  const std::vector<std::pair<std::string, DatabaseKind>> aTargets = {
      {"postgresql://u:ab?SECRET@" + sAt, DatabaseKind::kPostgresUri},
      {"postgresql://u:ab#SECRET@" + sAt, DatabaseKind::kPostgresUri},
      {"postgresql://u:ab%2FSECRET@" + sAt, DatabaseKind::kPostgresUri},
      {"postgresql://u:ab/SECRET@" + sAt, DatabaseKind::kRefused},
      {"postgresql://u:ab@SECRET@" + sAt, DatabaseKind::kRefused},
      {"postgresql://u@" + sAt + "?%70assword=SE%43RET", DatabaseKind::kPostgresUri},
      {"postgresql://u@" + sAt + "?Password=SECRET", DatabaseKind::kPostgresUri},
      {"POSTGRESQL://u:SECRET@" + sAt, DatabaseKind::kPostgresUri},
      {"postgresql://alice:SECRET@[::1/db", DatabaseKind::kPostgresUri},
      {"postgresql://alice:SEC%zzRET@localhost/db", DatabaseKind::kPostgresUri},
      {"postgres://localhost/db?user=a&password=SEC%00RET", DatabaseKind::kPostgresUri},
      {"host=127.0.0.1 port=1 user=u password=SECRET dbname=d", DatabaseKind::kPostgresKeywords},
      {"host=127.0.0.1 port=1 password='SEC\\'RET' dbname=d", DatabaseKind::kPostgresKeywords},
      {"host=127.0.0.1 port=SECRET password=SECRET", DatabaseKind::kPostgresKeywords},
      {"host=127.0.0.1 port=1 user=u Password=SECRET dbname=d", DatabaseKind::kPostgresKeywords},
      {"host=127.0.0.1 port=1 password SECRET", DatabaseKind::kPostgresKeywords},
      {"Host=127.0.0.1 password=SECRET", DatabaseKind::kPostgresKeywords},
      {"127.0.0.1 password=SECRET", DatabaseKind::kRefused},
      {"mysql://u:SECRET@127.0.0.1/db", DatabaseKind::kRefused},
      {"db\npassword=SECRET", DatabaseKind::kRefused}};
  const auto Shows = [](const std::string& s) {
    return s.find("SEC") != std::string::npos || s.find("RET") != std::string::npos;
  };
  for (const auto& [sTarget, eKind] : aTargets) {
    EXPECT_EQ(KindOfDatabase(sTarget), eKind) << sTarget;
    const std::string sShown = RedactedDatabase(sTarget);
    EXPECT_FALSE(Shows(sShown)) << sShown;
    sql_.SetDatabase(sTarget);
    SqlHandle h;
    EXPECT_FALSE(sql_.Connect(h)) << sTarget;
    const std::string sText = sql_.LastError().sText;
    EXPECT_FALSE(Shows(sText) || sText.empty()) << sText;
    EXPECT_EQ(aReported_.back(), sText);
  }
  // No target made a file, here or in the working directory.
  for (const auto& dir : {dir_.Path(), std::filesystem::current_path()}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string sName = entry.path().filename().string();
      EXPECT_FALSE(Shows(sName) || sName.find("assword") != std::string::npos) << entry.path();
    }
  }
}

TEST_F(PortableSqlTest, HandleValuesAreNeverReusedInTheProcess) {
  PortableSql other(dir_.Str() + "/b.db", files_);
  SqlHandle h1, h2, h3;
  ASSERT_TRUE(sql_.Connect(h1));
  ASSERT_TRUE(sql_.Disconnect(h1));
  ASSERT_TRUE(other.Connect(h2));
  ASSERT_TRUE(sql_.Connect(h3));
  EXPECT_NE(h1, h2);
  EXPECT_NE(h1, h3);
  EXPECT_NE(h2, h3);
  // The old value names nothing, here or in the other layer.
  EXPECT_FALSE(sql_.Disconnect(h1));
  EXPECT_FALSE(other.Execute(h1, "SELECT 1", nullptr));
  EXPECT_EQ(aReported_.size(), 1u);
  EXPECT_TRUE(other.Disconnect(h2));
  EXPECT_TRUE(sql_.Disconnect(h3));
}

TEST_F(PortableSqlTest, AnArmedHandlerSeesTheErrorFirstAndMaySettleIt) {
  SqlHandle h;
  ASSERT_TRUE(sql_.Connect(h));
  std::vector<std::string> aSeen;
  int nAnswer = kSqlErrorHandled;
  const auto previous = sql_.SetErrorHandler([&](const SqlError& e) {
    aSeen.push_back(e.sText);
    EXPECT_EQ(e.hSql, h);
    return nAnswer;
  });
  EXPECT_FALSE(previous);
  EXPECT_FALSE(sql_.Execute(h, "SELECT * FROM missing", nullptr));
  EXPECT_EQ(aSeen.size(), 1u);
  EXPECT_TRUE(aReported_.empty());  // settled by the handler
  EXPECT_EQ(sql_.LastError().sText, "no such table: missing");

  nAnswer = 0;  // any other answer leaves the report to the host as well
  EXPECT_FALSE(sql_.SetIsolationLevel(h, "XX"));
  EXPECT_EQ(aSeen.size(), 2u);
  EXPECT_EQ(aReported_.size(), 1u);

  sql_.SetErrorHandler(nullptr);
  EXPECT_FALSE(sql_.SetParameter(h, 2, 99, ""));  // the brand cannot be set
  EXPECT_EQ(aSeen.size(), 2u);
  EXPECT_EQ(aReported_.size(), 2u);
  Number nBrand;
  String sName;
  EXPECT_TRUE(sql_.GetParameter(h, 2, nBrand, sName));
  EXPECT_EQ(nBrand, Number(10));
  EXPECT_EQ(sName, "sqlite");
  EXPECT_TRUE(sql_.Disconnect(h));
}

TEST_F(PortableSqlTest, ReadOnlyIsolationRefusesWritesAndRowsKeepNulls) {
  SqlHandle h;
  ASSERT_TRUE(sql_.Connect(h));
  SqlRows rows;
  ASSERT_TRUE(sql_.Execute(h, "CREATE TABLE t (a TEXT, b TEXT); INSERT INTO t VALUES ('x', NULL)", &rows));
  EXPECT_EQ(rows.nChanged, 1);
  ASSERT_TRUE(sql_.Execute(h, "SELECT a, b FROM t", &rows));
  ASSERT_EQ(rows.aColumns, (std::vector<String>{"a", "b"}));
  ASSERT_EQ(rows.aRows.size(), 1u);
  EXPECT_EQ(rows.aRows[0][0], std::optional<String>("x"));
  EXPECT_FALSE(rows.aRows[0][1].has_value());
  ASSERT_TRUE(sql_.SetIsolationLevel(h, "RO"));
  EXPECT_FALSE(sql_.Execute(h, "INSERT INTO t VALUES ('y', 'z')", nullptr));
  ASSERT_TRUE(sql_.SetIsolationLevel(h, "CS"));
  EXPECT_TRUE(sql_.Execute(h, "INSERT INTO t VALUES ('y', 'z')", nullptr));
  EXPECT_TRUE(sql_.Disconnect(h));
}

TEST(PortableSqlLogTest, AnInjectedFailureOfALogWriteIsReportedAndKeepsTheLog) {
  test::TempDir dir;
  test::HostFileSystem files;
  FaultInjectingFileSystem faults(files);
  PortableSql sql(dir.Str() + "/a.db", faults);
  const std::string sLog = dir.Str() + "/perf.log";
  const std::string sOld = "earlier lines\r\n";
  dir.Write("perf.log", sOld);
  sql.SetLogFiles("", sLog);
  faults.FailNth(FaultOp::kWrite, 1);
  ::testing::internal::CaptureStderr();
  SqlHandle h;
  ASSERT_TRUE(sql.Connect(h));
  const std::string sErr = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(sErr.find("cannot write to the log"), std::string::npos) << sErr;
  EXPECT_EQ(dir.Read("perf.log"), sOld);
  EXPECT_EQ(faults.Count(FaultOp::kWrite), 1);
  // The next line reaches the log after the earlier ones.
  sql.Disconnect(h);
  EXPECT_EQ(dir.Read("perf.log").substr(0, sOld.size()), sOld);
  EXPECT_GT(dir.Read("perf.log").size(), sOld.size());
}

}  // namespace
}  // namespace qv
