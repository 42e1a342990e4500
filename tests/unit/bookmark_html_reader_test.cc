/*
 * Parses bookmark exports held in strings and checks the list that comes out, in which folders and
 * bookmarks keep the file's order and carry the path of the folders around them. Summarize() turns
 * the entries into tuples, so that a whole list is compared at once. The second test gives the
 * parser text that is no export, is nested very deep or is cut off, and expects it to return
 * normally.
 */
#include "halvek/utility/importer/bookmark_html_reader.h"

#include <gtest/gtest.h>

namespace halvek {
namespace {

using Summary = std::tuple<bool, bool, std::string, std::vector<std::string>, std::string, int64_t>;

std::vector<Summary> Summarize(const std::vector<ImportedBookmark>& bookmarks) {
  std::vector<Summary> summaries;
  for (const ImportedBookmark& b : bookmarks) {
    // A folder has no address, so the text is taken in the form that may also be asked of an
    // invalid URL.
    summaries.emplace_back(b.in_toolbar, b.is_folder, b.url.possibly_invalid_spec(), b.path,
                           b.title, b.creation_time);
  }
  return summaries;
}

TEST(BookmarkHtmlReaderTest, ReadsAnExportedFile) {
  const auto bookmarks = ParseBookmarksHtml(R"html(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1600000000" PERSONAL_TOOLBAR_FOLDER="true">Bar</H3>
    <DL><p>
        <DT><A HREF="https://a.test/?x=1&amp;y=2" ADD_DATE="1600000001">A &amp; B</A>
        <DT><H3 ADD_DATE="1600000002">F</H3>
        <DL><p>
            <DT><A href='https://b.test/' ICON="data:image/png;base64,AAAA">B&#x263A;</A>
        </DL><p>
    </DL><p>
    <DT><A HREF="javascript:alert(1)">script</A>
    <DT><A HREF="not a url">broken</A>
    <DT><H3>Other</H3>
    <DL><p><DT><A HREF="https://c.test/" ADD_DATE="-5">C</A></DL><p>
</DL><p>)html");
  ASSERT_TRUE(bookmarks);
  using Path = std::vector<std::string>;
  // The toolbar folder "Bar" is no entry and no part of a path; it only sets the first flag for
  // what lies inside it. The link without a valid address is dropped, while the javascript one is
  // kept. A missing date and the negative one both become 0, and character references are decoded
  // in addresses and titles alike.
  EXPECT_EQ(Summarize(*bookmarks),
            (std::vector<Summary>{
                {true, false, "https://a.test/?x=1&y=2", Path{}, "A & B", 1600000001},
                {true, true, "", Path{}, "F", 1600000002},
                {true, false, "https://b.test/", Path{"F"}, "B\u263A", 0},
                {false, false, "javascript:alert(1)", Path{}, "script", 0},
                {false, true, "", Path{}, "Other", 0},
                {false, false, "https://c.test/", Path{"Other"}, "C", 0},
            }));
}

// A hostile or damaged file gives what it holds whole, and ends nothing.
TEST(BookmarkHtmlReaderTest, WithstandsHostileFiles) {
  // Text without the NETSCAPE doctype gives no list at all, which differs from an empty list.
  EXPECT_EQ(ParseBookmarksHtml("<html><a href='https://a.test/'>a</a>"), std::nullopt);
  EXPECT_EQ(ParseBookmarksHtml(""), std::nullopt);

  std::string deep = "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL>";
  // A parser that called itself for each folder could run out of stack on 100000 levels.
  for (int i = 0; i < 100000; ++i) deep += "<DT><H3>f</H3><DL>";
  deep += "<DT><A HREF=\"https://deep.test/\">deep</A>";
  const auto nested = ParseBookmarksHtml(deep);
  ASSERT_TRUE(nested);
  // The folders within the depth that counts, and none of what lies deeper.
  EXPECT_EQ(nested->size(), 100u);
  // The link at the very bottom would have been the last entry, so a folder here shows that it was
  // left out.
  EXPECT_TRUE(nested->back().is_folder);

  // Cut inside an address, cut inside a title, closing more lists than were opened, and a
  // character number too large for 32 bits. Only the return of a list is checked, not what it
  // holds.
  for (const char* cut :
       {"<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><A HREF=\"https://a.test/",
        "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><A HREF=\"https://a.test/\">a",
        "<!DOCTYPE NETSCAPE-Bookmark-file-1></DL></DL><DT><H3>x",
        "<!DOCTYPE NETSCAPE-Bookmark-file-1><A HREF=x &#99999999999;>"}) {
    EXPECT_TRUE(ParseBookmarksHtml(cut)) << cut;
  }
}

}  // namespace
}  // namespace halvek
