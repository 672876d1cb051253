#include "common/qoServizi.h"

#include <algorithm>
#include <tuple>

namespace qoServizi {
// Never destroyed: hooks of other units may be destroyed after this unit's statics at exit.
std::vector<ServizioBase*>& Registro() {
  static auto* r = new std::vector<ServizioBase*>;
  return *r;
}
struct RigaAzzeramento {
  int fase;
  const char* nome;
  void (*azzera)();
};
std::vector<RigaAzzeramento>& Azzeramenti() {
  static auto* r = new std::vector<RigaAzzeramento>;
  return *r;
}
std::vector<RigaAzzeramento> InOrdine() {
  std::vector<RigaAzzeramento> v = Azzeramenti();
  std::sort(v.begin(), v.end(), [](const RigaAzzeramento& a, const RigaAzzeramento& b) {
    return std::make_tuple(a.fase, std::string(a.nome)) < std::make_tuple(b.fase, std::string(b.nome));
  });
  return v;
}
}  // namespace qoServizi

ServizioBase::ServizioBase(const char* nome) : nome_(nome), elencato_(true) { qoServizi::Registro().push_back(this); }
ServizioBase::~ServizioBase() {
  if (!elencato_) return;
  auto& r = qoServizi::Registro();
  // Copies are short-lived and made last: look from the end.
  for (auto it = r.end(); it != r.begin();) {
    --it;
    if (*it == this) {
      r.erase(it);
      break;
    }
  }
}

void AzzeraServizi() {
  // By index: emptying a hook may end the life of a struct of hooks that a lambda held.
  auto& r = qoServizi::Registro();
  for (size_t i = 0; i < r.size(); ++i) r[i]->Svuota();
  for (const auto& r : qoServizi::InOrdine())
    if (r.fase == kAzzeraServizi) r.azzera();
}

std::vector<std::string> ServiziVuoti() {
  std::vector<std::string> v;
  for (const ServizioBase* s : qoServizi::Registro())
    if (s->Vuoto()) v.emplace_back(s->Nome());
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

Azzeramento::Azzeramento(int fase, const char* nome, void (*azzera)()) {
  qoServizi::Azzeramenti().push_back({fase, nome, azzera});
}

void AzzeraStatiRegistrati() {
  AzzeraServizi();
  for (const auto& r : qoServizi::InOrdine())
    if (r.fase != kAzzeraServizi) r.azzera();
}

std::vector<std::string> AzzeramentiRegistrati() {
  std::vector<std::string> v;
  for (const auto& r : qoServizi::InOrdine()) v.emplace_back(r.nome);
  return v;
}
