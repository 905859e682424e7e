// English texts of the plug-in page host.
export const enPlugin: Readonly<Record<string, string>> = {
  'plugin.refusedUrl': 'A plug-in address must begin with http:// or https://. This address is not shown.',
  'plugin.unknownTag': 'Plug-in control request refused: the tag is not in the tag list ({id})',
};
