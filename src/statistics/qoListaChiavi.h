#pragma once
// The list an analysis reads its records into before grouping them: ordered by a text key (the
// client's name "*" town), and among equal keys the newest read first, as a list where each new
// node goes before the first of its equals. Kept as the nodes in the order read, the keys in
// ascending order each with its nodes' places, and a hash index to those places, so that adding a
// node is one hash lookup and one append instead of a walk of a tree of texts and a node of its own.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class Nodo>
struct ListaPerChiave {
  std::vector<Nodo> Nodi;
  std::map<std::string, std::vector<int32_t>> Chiavi;
  // The places of a key by any text that stands for it: the key itself, or what it is made of.
  std::unordered_map<std::string, std::vector<int32_t>*> Indice;

  // Everything given back (the window closes).
  void clear() {
    Nodi.clear();
    Nodi.shrink_to_fit();
    Chiavi.clear();
    Indice.clear();
  }
  // Emptied for the next reading, its room kept: a reading as large as the last touches no
  // fresh memory.
  void Svuota() {
    Nodi.clear();
    Chiavi.clear();
    Indice.clear();
  }
  size_t size() const { return Nodi.size(); }
  bool empty() const { return Nodi.empty(); }

  // The places of the key that `indice` stands for; `chiave` makes the key when `indice` is new.
  // primo: the key had no node yet.
  template <class FaiChiave>
  std::vector<int32_t>& Posti(const std::string& indice, FaiChiave&& chiave, bool& primo) {
    primo = false;
    auto it = Indice.find(indice);
    if (it != Indice.end()) return *it->second;
    auto [k, nuova] = Chiavi.try_emplace(chiave());
    primo = nuova;
    Indice.emplace(indice, &k->second);
    return k->second;
  }
  // A new node at the end of the read order, placed under its key.
  Nodo& Aggiungi(std::vector<int32_t>& posti) {
    posti.push_back(static_cast<int32_t>(Nodi.size()));
    return Nodi.emplace_back();
  }

  // Walked in list order: (key, node).
  class Cursore {
   public:
    Cursore(ListaPerChiave* l, typename std::map<std::string, std::vector<int32_t>>::iterator k) : l_(l), k_(k) {}
    std::pair<const std::string&, Nodo&> operator*() const {
      const std::vector<int32_t>& p = k_->second;
      return {k_->first, l_->Nodi[static_cast<size_t>(p[p.size() - 1 - i_])]};
    }
    Cursore& operator++() {
      if (++i_ >= k_->second.size()) ++k_, i_ = 0;
      return *this;
    }
    bool operator!=(const Cursore& o) const { return k_ != o.k_ || i_ != o.i_; }
    bool operator==(const Cursore& o) const { return !(*this != o); }

   private:
    ListaPerChiave* l_;
    typename std::map<std::string, std::vector<int32_t>>::iterator k_;
    size_t i_ = 0;
  };
  Cursore begin() { return Cursore(this, Chiavi.begin()); }
  Cursore end() { return Cursore(this, Chiavi.end()); }
};

// Each node of the list in its order.
template <class Nodo, class F>
void PerOgniNodo(ListaPerChiave<Nodo>& l, F&& f) {
  // The nodes of a key lie scattered in the order read: each is asked for a few steps ahead so
  // that a long list does not wait on memory at every node.
  constexpr size_t kAvanti = 8;
  for (auto& [chiave, posti] : l.Chiavi) {
    const size_t n = posti.size();
    for (size_t i = 0; i < n; ++i) {
      if (i + kAvanti < n) {
        const char* p = reinterpret_cast<const char*>(&l.Nodi[static_cast<size_t>(posti[n - 1 - i - kAvanti])]);
        for (size_t o = 0; o < sizeof(Nodo); o += 64) __builtin_prefetch(p + o);
      }
      f(chiave, l.Nodi[static_cast<size_t>(posti[n - 1 - i])]);
    }
  }
}
