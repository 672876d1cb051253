/*
 * Declares the window whose tree clicks look up a page in StatoGuida and load it in WebBrowser1,
 * whose history changes in turn switch the BitBtn_Ind and BitBtn_Av buttons.
 */
#pragma once
// The help window: the topic tree beside the manual page (tests reach its controls through this
// header).
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

class TFormHelpHtml : public TForm {
 public:
  TFormHelpHtml();
  ~TFormHelpHtml() override;
  // Declared before the gradient and the buttons, which take it as parent: members are built in
  // declaration order and destroyed in reverse.
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn_Ind{&Panel1};
  TBitBtn BitBtn_Av{&Panel1};
  TBitBtn JvXPButton_ex{&Panel1};
  TBitBtn JvXPButton_st{&Panel1};
  TTreeView TreeView1{this};
  TSplitter JvOutlookSplitter1{this};
  TWebBrowser WebBrowser1{this};
  TPopupMenu PopupMenu1{this};

  void FormShow(TObject* Sender);
  void TreeView1Click(TObject* Sender);
  void BitBtn_IndClick(TObject* Sender);
  void BitBtn_AvClick(TObject* Sender);
  void JvXPButton_exClick(TObject* Sender);
  void JvXPButton_stClick(TObject* Sender);
  void Espandi1Click(TObject* Sender);
  void ModificaLink1Click(TObject* Sender);
  void WebBrowser1CommandStateChange(TObject* Sender, int Command, bool Enable);
};
