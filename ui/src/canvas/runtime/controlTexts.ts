// The dictionary's one filler, under the name the write road's texts use.
export { fill as fillText } from '../../i18n/translate';
