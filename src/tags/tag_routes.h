// The tag store's routes on the API router: listing, upsert, edit and delete, history.
#pragma once

namespace tavrix::http { class Router; }

namespace tavrix::tags {

void register_tag_routes(http::Router& router);

}  // namespace tavrix::tags
