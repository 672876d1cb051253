#pragma once
// The month cards a window of this process holds open (the month card window, from its lock to its
// close). The window writes its whole grid back when it saves, so a change written to the card
// meanwhile by anything else would be undone unseen. Network use tells it through the card's lock;
// single-user use takes no lock, so the writers ask here too and treat such a card as busy.
#include <string>

class TSchedaAperta {
 public:
  explicit TSchedaAperta(std::string percorso);
  ~TSchedaAperta();
  TSchedaAperta(const TSchedaAperta&) = delete;
  TSchedaAperta& operator=(const TSchedaAperta&) = delete;

 private:
  std::string percorso_;
};
// True while a window of this process holds the card file percorso open.
bool SchedaApertaQui(const std::string& percorso);
