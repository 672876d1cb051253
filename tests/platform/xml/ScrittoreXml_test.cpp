/*
 * Builds small documents with the writer and compares the lines it gives back exactly. Opens and
 * closes must nest and a leaf needs an open element around it; Righe then renders what was
 * gathered, with the root's attributes one a line or all on one.
 */
#include "platform/xml/ScrittoreXml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/Encoding.h"

namespace {

using Righe = std::vector<std::string>;

TEST(ScrittoreXml, IndentedElementsEscapedTextAndTheRootsAttributesOneALine) {
  ScrittoreXml x;
  ASSERT_TRUE(x.Apri("p:Radice"));
  x.Attributo("versione", "A\"1");
  x.Attributo("xmlns:p", "urn:prova");
  ASSERT_TRUE(x.Apri("Blocco"));
  ASSERT_TRUE(x.Foglia("Testo", "a & b < c ]]> d"));
  ASSERT_TRUE(x.Foglia("Vuoto", ""));
  ASSERT_TRUE(x.Foglia("Lettere", "Müller €"));  // memory text: Windows-1252
  EXPECT_EQ(x.Profondita(), 2);
  ASSERT_TRUE(x.Chiudi("Blocco"));
  ASSERT_TRUE(x.Chiudi("p:Radice"));
  // With true the root's attributes keep the order they were added in. The text went in as
  // Windows-1252 and is expected out as UTF-8.
  EXPECT_EQ(x.Righe(true), (Righe{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<p:Radice versione=\"A&quot;1\"",
                                  "xmlns:p=\"urn:prova\">", "  <Blocco>", "    <Testo>a &amp; b &lt; c ]]&gt; d</Testo>",
                                  "    <Vuoto></Vuoto>", Cp1252ToUtf8("    <Lettere>Müller €</Lettere>"), "  </Blocco>",
                                  "</p:Radice>"}));
  // On one line, as libxml2 writes it.
  EXPECT_EQ(x.Righe(false)[1], "<p:Radice xmlns:p=\"urn:prova\" versione=\"A&quot;1\">");
}

TEST(ScrittoreXml, AMisplacedCloseOrASecondRootIsRefused) {
  ScrittoreXml x;
  EXPECT_TRUE(x.Vuoto());
  EXPECT_FALSE(x.Foglia("Senza", "radice"));
  ASSERT_TRUE(x.Apri("A"));
  ASSERT_TRUE(x.Apri("B"));
  EXPECT_FALSE(x.Chiudi("A"));  // B is open
  EXPECT_TRUE(x.Chiudi("B"));
  EXPECT_TRUE(x.Chiudi("A"));
  EXPECT_FALSE(x.Chiudi("A"));
  EXPECT_FALSE(x.Apri("C"));
  // The refused calls leave no trace. B, closed with nothing inside, becomes a self-closing tag,
  // while a leaf given empty text keeps its pair.
  EXPECT_EQ(x.Righe(true), (Righe{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<A>", "  <B/>", "</A>"}));
}

}  // namespace
