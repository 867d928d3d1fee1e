#pragma once

/// What a user does in an open catalogue, timed through the catalogue controller's slots.

#include "bench/measured_program.h"
#include "bench/measures.h"

namespace vesko::bench {

/// Milliseconds from asking for a search to its results.
double time_search(MeasuredProgram& program, const QString& query);

Figures measure_search(MeasuredProgram& program);
Figures measure_grids(MeasuredProgram& program);
/// Recommendations, related titles, a card replaced and a progress save: the GUI thread's longest turn for
/// each, a favourite or a progress saved until the recommendations that follow are announced.
Figures measure_card_actions(MeasuredProgram& program);
/// The first progress save of each of several films, each until the recommendations that follow are
/// announced: the first save of a title is where what the list says of it is looked up.
Figures measure_first_saves(MeasuredProgram& program);

/// The cards of `count` films from all over the catalogue, none adult and none with its details loaded.
QList<QVariantMap> sample_films(const CatalogController& controller, int count);
/// What the player reports halfway through a film.
QVariantMap halfway_through(const QVariantMap& film);

} // namespace vesko::bench
